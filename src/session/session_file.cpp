/*
 * Turns a SessionState into the session file's Windows-1252 bytes and reads such bytes back.
 * Saving drops left-out lines before counting, so the count on the first line always matches the
 * lines that follow. Reading first fetches the bytes under a size cap. It then checks every limit
 * and the three header lines before building any contents, so a refused file yields only an error.
 * List lines are matched to station slots through the table, or taken without lookup when the
 * table has no searchable slot.
 */
#include "session_file.h"

#include "platform/durable_file.h"
#include "platform/short_date.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace corvalen::session {

using platform::kCrLf;

namespace {

// A list line whose text ends in "-" is left out of the saved file and is not counted on its first
// line.
bool isLeftOut(const QString& line) {
    return line.endsWith(QLatin1Char('-'));
}

// A count as the file keeps it: digits only (spaces around allowed), within 32 bits.
std::optional<int> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only plain digits pass, so "+5" and "-5", which toInt would take, are refused here; digits
    // beyond the int range, such as "9999999999", fail toInt below and are refused too.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QStringList fileLines(const QByteArray& bytes) {
    // Splitting on LF alone reads both CR LF and bare LF files; the CR left at each line's end is
    // chopped below. Example: "2\r\n0\r\n" splits to "2\r", "0\r", "" and ends as "2", "0".
    QStringList lines = platform::fromWindows1252(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

int slotOfCall(const QString& call, const stations::StationTable& table) {
    if (call.trimmed().isEmpty())
        return 0; // a free slot has an empty call too
    return table.find(call.trimmed());
}

SessionFileRead refused(QString why) {
    return SessionFileRead::failure(std::move(why));
}

// The 1-based number of the first line longer than kMaxSessionLineBytes (line ends not counted);
// 0 when there is none.
int firstOverlongLine(const QByteArray& bytes) {
    int line = 1;
    // Each pass measures one LF-ended line, and a file ending in LF stops without measuring an
    // empty line after it. Example: "abc\r\nde" gives lengths 3 and 2, the CR before the LF not
    // counted.
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const qsizetype length = end - start - (end > start && bytes.at(end - 1) == '\r' ? 1 : 0);
        if (length > kMaxSessionLineBytes)
            return line;
        start = end + 1;
    }
    return 0;
}

QString sizeText(qint64 bytes) {
    // The C locale makes the size read the same on every machine; the traditional format counts in
    // units of 1024, with one decimal.
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QByteArray encodeSessionFile(const SessionState& session, const QDate& savedOn) {
    QStringList kept;
    for (const CheckInLine& line : session.lines)
        if (const QString text = lineText(line); !isLeftOut(text))
            kept.append(text);
    QString text = QString::number(kept.size()) + kCrLf + QString::number(session.traffic) + kCrLf +
                   platform::shortDate(savedOn) + kCrLf;
    for (const QString& line : kept)
        text += line + kCrLf;
    return platform::toWindows1252(text);
}

platform::Result saveSessionFile(const QString& path, const SessionState& session, const QDate& savedOn) {
    // Nothing is written that the reader would refuse.
    if (session.lines.size() > std::size_t(kMaxSessionFileLines))
        return platform::Result::failure(
            QStringLiteral("THE LIST HAS %1 LINES, MORE THAN A NET CAN HOLD").arg(session.lines.size()));
    // The limit is checked on all lines, left-out ones included, so a list that would only fit
    // once its "-" lines are dropped is still refused.
    return platform::saveWholeFile(path, encodeSessionFile(session, savedOn));
}

platform::Expected<QByteArray> readSessionFileBytes(const QString& path) {
    using Bytes = platform::Expected<QByteArray>;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A missing file passes this test and measures 0 bytes, so it is refused at open with the
    // system's message.
    if (info.exists() && !info.isFile())
        return Bytes::failure(QStringLiteral("%1 IS NOT A FILE").arg(name));
    if (info.size() > kMaxSessionFileBytes)
        return Bytes::failure(QStringLiteral("%1 HOLDS %2: A SESSION FILE IS NEVER LARGER THAN %3")
                                  .arg(name, sizeText(info.size()), sizeText(kMaxSessionFileBytes)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Bytes::failure(QStringLiteral("%1: %2").arg(name, file.errorString()));
    // Never more than the largest file plus one byte, whatever the file became since it was measured.
    QByteArray bytes = file.read(kMaxSessionFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Bytes::failure(QStringLiteral("%1: %2").arg(name, file.errorString()));
    // Reading one byte past the limit tells a file that grew after it was measured apart from one
    // exactly at the limit.
    if (bytes.size() > kMaxSessionFileBytes)
        return Bytes::failure(
            QStringLiteral("%1 GREW PAST %2 WHILE IT WAS READ: A SESSION FILE IS NEVER THAT LARGE")
                .arg(name, sizeText(kMaxSessionFileBytes)));
    return bytes;
}

SessionFileRead readSessionFile(const QByteArray& bytes, const stations::StationTable& table) {
    // Checks run in this order: NUL bytes, overlong lines, then the three header lines; each
    // refusal names the first problem found.
    if (bytes.contains('\0'))
        return refused(QStringLiteral("THE SESSION FILE HOLDS NUL BYTES: IT IS NOT A TEXT FILE"));
    if (const int line = firstOverlongLine(bytes); line > 0)
        return refused(QStringLiteral("LINE %1 OF THE SESSION FILE IS LONGER THAN %2 CHARACTERS")
                           .arg(line)
                           .arg(kMaxSessionLineBytes));
    const QStringList lines = fileLines(bytes);
    if (lines.isEmpty())
        return refused(QStringLiteral("THE SESSION FILE IS EMPTY"));
    const std::optional<int> count = wholeNumber(lines.at(0));
    if (!count)
        return refused(QStringLiteral("THE FIRST LINE OF THE SESSION FILE IS NOT A CHECK-IN COUNT"));
    if (*count > kMaxSessionFileLines)
        return refused(
            QStringLiteral("THE SESSION FILE CLAIMS %1 CHECK-INS, MORE THAN A NET CAN HOLD").arg(*count));
    if (lines.size() < 2)
        return refused(QStringLiteral("THE SESSION FILE IS CUT SHORT: IT HAS NO TRAFFIC COUNT"));
    const std::optional<int> traffic = wholeNumber(lines.at(1));
    if (!traffic)
        return refused(QStringLiteral("THE SECOND LINE OF THE SESSION FILE IS NOT A TRAFFIC COUNT"));
    if (lines.size() < 3)
        return refused(QStringLiteral("THE SESSION FILE IS CUT SHORT: IT HAS NO DATE"));
    // Lines after the three header lines are list lines. Fewer than the count is refused; more is
    // accepted and the extra lines are never read. Example: a count of 2 with 4 list lines reads
    // the first two.
    const qsizetype listed = lines.size() - 3;
    if (listed < *count)
        return refused(QStringLiteral("THE SESSION FILE IS CUT SHORT: IT LISTS %1 CHECK-INS BUT HOLDS %2")
                           .arg(*count)
                           .arg(listed));

    SessionFileContents contents;
    contents.checkInCount = *count;
    contents.sessionDate = lines.at(2);
    contents.session.traffic = *traffic;
    const auto slotOf = [&table](const QString& call) { return slotOfCall(call, table); };
    // Without stations (the history reads calls, not slots) no call can be looked up: each line is
    // its first word and the fields, as lineOfStation would find it, without trying every longer call.
    const bool noStations = table.lastSearchableSlot() < 1;
    contents.session.lines.reserve(std::size_t(*count));
    for (int k = 0; k < *count; ++k)
        contents.session.lines.push_back(noStations ? lineFromText(lines.at(3 + k))
                                                    : lineOfStation(lines.at(3 + k), slotOf));
    return contents;
}

QString sessionDateOf(const QDate& date) {
    return date.toString(QStringLiteral("yyMMdd"));
}

QString sessionFileNameOf(const QDate& date) {
    return sessionDateOf(date) + QStringLiteral(".txt");
}

} // namespace corvalen::session
