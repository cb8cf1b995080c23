/*
 * Checks whole downloaded bodies and returns either a value or a failure text that says why the
 * body was refused. The build number is matched against a dotted pattern, and a program is judged
 * by its size range and header. Net text is checked for emptiness, size, NUL bytes and markup. A
 * station file is walked record by record up to its end marker, and a server date is limited in
 * length before serverDate parses it.
 */
#include "validators.h"

#include "platform/short_date.h"
#include "platform/text_codec.h"
#include "server_date.h"
#include "stations/station_record.h"

#include <QRegularExpression>

namespace corvalen::online {

namespace {

// Only the first 1024 bytes are looked at, so a large text costs little.
bool startsLikeMarkup(const QByteArray& body) {
    // A page may begin with a byte-order mark and blank lines; its first tag tells it.
    QByteArray head = body.left(1024).trimmed();
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3).trimmed();
    // Lowercased so that "<HTML" matches as well.
    head = head.toLower();
    static const char* const openings[] = {"<!doctype", "<html", "<?xml", "<head", "<body", "<!--"};
    for (const char* opening : openings) {
        if (head.startsWith(opening))
            return true;
    }
    // A page with leading text still carries its html element early on.
    return head.contains("<html") || head.contains("<body");
}

bool isControlByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL count, so a record holding a tab or a line break is refused.
    return u < 0x20 || u == 0x7F;
}

} // namespace

platform::Expected<QString> checkBuildNumber(const QByteArray& body) {
    // Allows one to six groups of 1 to 9 digits joined by single dots: "7.8.4" passes, while
    // "7..8" and "v7" fail.
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    // The size is checked before decoding, so a long page is refused cheaply.
    if (body.size() > 64)
        return platform::Expected<QString>::failure(
            QStringLiteral("the build number is %1 bytes long").arg(body.size()));
    // Trimmed after decoding, so spaces and line ends around the number do not matter.
    const QString text = platform::fromWindows1252(body).trimmed();
    if (!dotted.match(text).hasMatch())
        return platform::Expected<QString>::failure(
            QStringLiteral("\"%1\" is not a build number").arg(text.left(40)));
    return text;
}

platform::Result checkExecutable(const QByteArray& body, ExecutableFormat format) {
    // Both bounds are inclusive.
    if (body.size() < kSmallestProgram || body.size() > kLargestProgram)
        return platform::Result::failure(
            QStringLiteral("%1 bytes is not the size of a program").arg(body.size()));
    if (format == ExecutableFormat::Elf) {
        if (!body.startsWith("\x7F"
                             "ELF"))
            return platform::Result::failure(QStringLiteral("not a program for this system (no ELF header)"));
        return platform::Result::success();
    }
    // PE: "MZ", and at offset 0x3C the place of the "PE\0\0" signature, inside the file.
    if (!body.startsWith("MZ"))
        return platform::Result::failure(QStringLiteral("not a program for this system (no MZ header)"));
    const auto byteAt = [&](qsizetype i) { return quint32(static_cast<unsigned char>(body[i])); };
    // Reads a little-endian 32-bit offset; the 8 KB minimum size guarantees that bytes 0x3C to
    // 0x3F exist.
    const quint32 peOffset = byteAt(0x3C) | byteAt(0x3D) << 8 | byteAt(0x3E) << 16 | byteAt(0x3F) << 24;
    // The offset must leave room for 4 bytes: a 10000-byte body allows offsets up to 9996.
    if (peOffset > quint32(body.size() - 4) ||
        body.mid(qsizetype(peOffset), 4) != QByteArrayView("PE\0\0", 4))
        return platform::Result::failure(QStringLiteral("not a program for this system (no PE header)"));
    return platform::Result::success();
}

platform::Result checkExecutable(const QByteArray& body) {
#ifdef Q_OS_WIN
    return checkExecutable(body, ExecutableFormat::Pe);
#else
    return checkExecutable(body, ExecutableFormat::Elf);
#endif
}

platform::Result checkNetText(const QByteArray& body) {
    if (body.trimmed().isEmpty())
        return platform::Result::failure(QStringLiteral("the text is empty"));
    if (body.size() > kLargestNetText)
        return platform::Result::failure(QStringLiteral("the text is larger than 1 MB"));
    if (body.contains('\0'))
        return platform::Result::failure(QStringLiteral("the text holds NUL bytes"));
    if (startsLikeMarkup(body))
        return platform::Result::failure(QStringLiteral("the text is an HTML or XML page"));
    return platform::Result::success();
}

platform::Expected<StationFileSummary> checkStationFile(const QByteArray& body, const QDate& today) {
    using Failure = platform::Expected<StationFileSummary>;
    // An empty body or one with a partial record fails: 144 bytes make 2 records, 145 bytes fail.
    if (body.isEmpty() || body.size() % stations::kRecordSize != 0)
        return Failure::failure(
            QStringLiteral("%1 bytes are not whole 72-byte station records").arg(body.size()));
    StationFileSummary summary;
    summary.records = int(body.size() / stations::kRecordSize);
    int dated = 0;
    // At most kMaxRecords records are walked, and records after the end marker are never
    // inspected.
    for (int n = 1; n <= std::min(summary.records, stations::kMaxRecords); ++n) {
        const QByteArrayView bytes =
            QByteArrayView(body).sliced(qsizetype(n - 1) * stations::kRecordSize, stations::kRecordSize);
        if (std::any_of(bytes.begin(), bytes.end(), isControlByte))
            return Failure::failure(QStringLiteral("record %1 holds control bytes").arg(n));
        const stations::StationRecord record = stations::decodeRecord(bytes);
        if (record.call == stations::endMarkerCall()) {
            // endRecord is 1-based, so 0 still means that no marker was found.
            summary.endRecord = n;
            break;
        }
        // A record with a blank call is neither a member nor counted toward the dated stations.
        if (record.call.isEmpty())
            continue;
        ++summary.memberCount;
        // A blank last check-in counts as dated.
        if (record.lastCheckIn.isEmpty() || platform::parseShortDate(record.lastCheckIn, today))
            ++dated;
    }
    if (summary.endRecord == 0)
        return Failure::failure(
            QStringLiteral("no end marker among the first %1 records").arg(stations::kMaxRecords));
    // More than half of the members must be dated: with 10 members, 5 dated fails and 6 dated
    // passes; a file whose first record is the end marker passes.
    if (dated * 2 <= summary.memberCount && summary.memberCount > 0)
        return Failure::failure(QStringLiteral("%1 of %2 stations have a last check-in that is not a date")
                                    .arg(summary.memberCount - dated)
                                    .arg(summary.memberCount));
    return summary;
}

std::optional<QDate> checkServerDate(const QByteArray& body, const QDate& today) {
    // A date is a short line; a page that happens to hold one is not a date file.
    if (body.size() > 64)
        return std::nullopt;
    return serverDate(body, today);
}

} // namespace corvalen::online
