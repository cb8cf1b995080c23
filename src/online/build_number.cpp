#include "build_number.h"

#include <QList>
#include <QStringView>

namespace corvalen::online {

namespace {

// The parts of "7.10.0" with their leading zeros dropped, or nothing when the text is not digits
// separated by single dots. Kept as digit texts so that no number is too long to compare.
std::optional<QList<QStringView>> dottedNumber(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    QList<QStringView> parts = text.split(QLatin1Char('.'));
    for (QStringView& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        while (part.size() > 1 && part.front() == QLatin1Char('0'))
            part = part.sliced(1);
    }
    return parts;
}

// Digit texts without leading zeros: the longer is the larger, and of equal length the text order
// is the number order.
int compareDigits(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b, Qt::CaseSensitive);
}

int compareDotted(const QList<QStringView>& a, const QList<QStringView>& b) {
    const QStringView zero = u"0";
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int c = compareDigits(i < a.size() ? a[i] : zero, i < b.size() ? b[i] : zero);
        if (c != 0)
            return c;
    }
    return 0;
}

} // namespace

bool isNewerBuild(const QString& server, const QString& own) {
    const QStringView serverBuild = QStringView(server).trimmed();
    const QStringView ownBuild = QStringView(own).trimmed();
    const auto serverNumber = dottedNumber(serverBuild);
    const auto ownNumber = dottedNumber(ownBuild);
    if (serverNumber && ownNumber)
        return compareDotted(*serverNumber, *ownNumber) > 0;
    return serverBuild.compare(ownBuild, Qt::CaseSensitive) > 0;
}

} // namespace corvalen::online
