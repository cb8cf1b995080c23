/*
 * Turns the bytes of a QRZ or HamQTH XML reply into fields and then into what the member panel
 * shows. replyText chooses UTF-8 or Windows-1252, tagValue cuts out the text between a plain <tag>
 * and </tag> and decodes its entities, and the parse functions pick each service's tag names.
 * panelFill then trims the result, puts it in capitals and narrows it to the station file's
 * character set.
 */
#include "lookup_replies.h"

#include "platform/text_codec.h"

#include <QStringDecoder>

namespace corvalen::lookup {

namespace {

// What the station file can hold of a text: characters it has no byte for become "?".
QString storable(const QString& text) {
    // Converting to Windows-1252 and back gives the text exactly as the station file will hold it,
    // so the panel never shows a character that saving would change.
    return platform::fromWindows1252(platform::toWindows1252(text));
}

// A value of only whitespace counts as missing; a present value is returned untrimmed.
std::optional<QString> nonEmpty(std::optional<QString> value) {
    if (value && value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

// The first tag wins unless it is missing or blank: <nick> </nick><adr_name>Jan Novak</adr_name>
// gives "Jan Novak".
std::optional<QString> firstOf(const QString& text, const QString& tag, const QString& otherwise) {
    std::optional<QString> value = nonEmpty(tagValue(text, tag));
    return value ? value : nonEmpty(tagValue(text, otherwise));
}

// The five named entities are tried first, then numeric ones; any other name yields nothing, and
// the caller keeps the "&".
std::optional<char32_t> entityCharacter(const QString& name) {
    static const struct {
        const char* name;
        char32_t character;
    } named[] = {{"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}};
    for (const auto& n : named)
        if (name == QLatin1String(n.name))
            return n.character;
    if (!name.startsWith(QLatin1Char('#')) || name.size() < 2)
        return std::nullopt;
    bool ok = false;
    const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
    // "#xE9" reads "E9" in base 16 as 0xE9, and "#233" gives the same in base 10; "#x" alone
    // leaves no digits, so toUInt fails.
    const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
    // Characters XML allows: no NUL, no lone surrogates, nothing past Unicode's end.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return char32_t(code);
}

} // namespace

QString replyText(const QByteArray& bytes) {
    // Stateless, so the whole reply is judged at once: one invalid sequence anywhere makes the
    // entire body be read as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return platform::fromWindows1252(bytes);
    return text;
}

std::optional<QString> tagValue(const QString& text, const QString& tag) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return std::nullopt;
    // Only an exact "<tag>" matches, so "<call x=...>" or "<CALL>" is not found. In
    // "<call>W1AW</call>" the value runs from 6 to 10, giving "W1AW".
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from);
    if (end < 0)
        return std::nullopt;
    return decodeEntities(text.mid(from, end - from));
}

QString decodeEntities(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Text is copied up to each "&". An "&" that starts no known entity is copied as it is and
        // the scan resumes just after it, so "&amp b;" keeps its "&" and later entities still
        // decode.
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        if (amp < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, amp - i);
        // With no ";" after it, semi is -1 and fails semi > amp; semi - amp <= 10 allows names of
        // up to nine characters.
        const qsizetype semi = text.indexOf(QLatin1Char(';'), amp + 1);
        // Entity names are short; a lone "&" stays as it is.
        const std::optional<char32_t> c = semi > amp && semi - amp <= 10
                                              ? entityCharacter(text.mid(amp + 1, semi - amp - 1))
                                              : std::nullopt;
        if (!c) {
            out += QLatin1Char('&');
            i = amp + 1;
            continue;
        }
        out += QString::fromUcs4(&*c, 1);
        i = semi + 1;
    }
    return out;
}

LoginReply parseLoginReply(Service service, const QByteArray& bytes) {
    const QString text = replyText(bytes);
    LoginReply reply;
    // tagValue matches case-sensitively, so each branch must use its own service's spelling; a
    // present key is what marks the login accepted.
    if (service == Service::HamQth) {
        reply.key = tagValue(text, QStringLiteral("session_id"));
        reply.error = tagValue(text, QStringLiteral("error")).value_or(QString());
    } else {
        reply.key = tagValue(text, QStringLiteral("Key"));
        reply.error = tagValue(text, QStringLiteral("Error")).value_or(QString());
    }
    return reply;
}

LookupReply parseLookupReply(Service service, const QByteArray& bytes) {
    const QString text = replyText(bytes);
    LookupReply reply;
    if (service == Service::HamQth) {
        reply.error = tagValue(text, QStringLiteral("error"));
        reply.call = tagValue(text, QStringLiteral("callsign"));
        if (reply.call)
            reply.call = reply.call->toUpper(); // the search answers in the letter case it was asked
        reply.firstName = firstOf(text, QStringLiteral("nick"), QStringLiteral("adr_name"));
        reply.town = firstOf(text, QStringLiteral("adr_city"), QStringLiteral("qth"));
        reply.state = tagValue(text, QStringLiteral("us_state"));
        reply.sessionLost = reply.error && reply.error->contains(QLatin1String("Session does not exist"));
    } else {
        reply.error = tagValue(text, QStringLiteral("Error"));
        reply.call = tagValue(text, QStringLiteral("call"));
        reply.firstName = tagValue(text, QStringLiteral("fname"));
        reply.town = tagValue(text, QStringLiteral("addr2"));
        reply.state = tagValue(text, QStringLiteral("state"));
        // A good session is named in every reply; its key is left out once the session ended.
        reply.sessionLost = reply.error && !text.contains(QLatin1String("<Key>"));
    }
    return reply;
}

PanelFill panelFill(const LookupReply& reply) {
    PanelFill fill;
    if (reply.call && !reply.call->trimmed().isEmpty())
        fill.call = storable(reply.call->trimmed());
    if (reply.firstName && !reply.firstName->trimmed().isEmpty())
        fill.name = storable(reply.firstName->trimmed().section(QLatin1Char(' '), 0, 0).toUpper());
    QString city;
    if (reply.town)
        city = reply.town->trimmed().toUpper();
    const QString state = reply.state.value_or(QString()).trimmed();
    // Town " springfield " with state "IL" becomes "SPRINGFIELD IL"; no town with "IL" gives "IL".
    if (!state.isEmpty() && state != QLatin1String("MS"))
        city = city.isEmpty() ? state : city + QLatin1Char(' ') + state;
    // A town tag that came back blank still sets city, so the box is emptied; the box is left
    // alone only when there is neither a town tag nor a usable state.
    if (reply.town || !city.isEmpty())
        fill.city = storable(city);
    return fill;
}

} // namespace corvalen::lookup
