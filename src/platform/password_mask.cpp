#include "password_mask.h"

#include <QRegularExpression>

namespace corvalen::platform {

namespace {

// "scheme://user:" then the password, up to the last "@" before the next blank: a password typed
// with an unencoded "@", "/" or "?" is masked whole (an "@" later in a path is masked with it).
const QRegularExpression& userInformation() {
    static const QRegularExpression re(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^/?#@\s:]*):\S*@)"));
    return re;
}

// An argument of a query that holds a password, in the spellings of the services the program
// uses and the usual others; its value runs to the next separator, or to the address's end (a
// message's ":" after it not included).
const QRegularExpression& passwordArgument() {
    static const QRegularExpression re(
        QStringLiteral(R"(([?;&](?:password|passwd|pass|pwd|pw|p)=)[^;&#\s]*?(?=[;&#]|:?$))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString withoutPasswords(const QString& text) {
    // Most lines of the log name no address at all.
    if (!text.contains(QLatin1String("://")))
        return text;
    QString masked = text;
    masked.replace(userInformation(), QStringLiteral("\\1:") + kMaskedPassword + u'@');
    // Only what follows an address's "?", up to the address's end, is a query.
    for (qsizetype at = masked.indexOf(QLatin1String("://")); at >= 0;
         at = masked.indexOf(QLatin1String("://"), at)) {
        qsizetype end = at;
        while (end < masked.size() && !masked.at(end).isSpace())
            ++end;
        if (const qsizetype query = masked.indexOf(u'?', at); query >= 0 && query < end) {
            QString part = masked.mid(query, end - query);
            part.replace(passwordArgument(), QStringLiteral("\\1") + kMaskedPassword);
            masked.replace(query, end - query, part);
            end = query + part.size();
        }
        at = end;
    }
    return masked;
}

QString shownAddress(const QUrl& url) {
    return withoutPasswords(url.toDisplayString(QUrl::RemovePassword));
}

} // namespace corvalen::platform
