#include "station_loader.h"

#include "platform/short_date.h"

#include <QFile>

namespace corvalen::stations {

MemberCountColour memberCountColour(int memberCount) {
    if (memberCount == 950)
        return MemberCountColour::Yellow;
    if (memberCount == 990)
        return MemberCountColour::Red;
    return MemberCountColour::Unchanged;
}

namespace {

// One status line for the whole load. Problems with single records are named when there is one
// and counted when there are more, so a damaged file cannot flood the line.
QString statusFor(const LoadReport& report) {
    const QString crlf = QStringLiteral("\r\n");
    if (report.fileMissing)
        return crlf + QStringLiteral("STATION DATABASE NOT FOUND - NO STATIONS LOADED");
    if (report.fileUnreadable)
        return crlf + QStringLiteral("STATION DATABASE CANNOT BE READ - NO STATIONS LOADED");
    QStringList parts;
    if (report.badDates.size() == 1)
        parts.append(
            QStringLiteral("LAST CHECK IN OF %1 IS NOT A DATE - RECORD KEPT").arg(report.badDates[0]));
    else if (report.badDates.size() > 1)
        parts.append(QStringLiteral("%1 STATIONS HAVE A LAST CHECK IN THAT IS NOT A DATE - RECORDS KEPT")
                         .arg(report.badDates.size()));
    if (report.writeFailures.size() == 1)
        parts.append(QStringLiteral("COULD NOT UPDATE THE STATION DATABASE FOR ") + report.writeFailures[0]);
    else if (report.writeFailures.size() > 1)
        parts.append(QStringLiteral("COULD NOT UPDATE %1 RECORDS OF THE STATION DATABASE")
                         .arg(report.writeFailures.size()));
    if (parts.isEmpty())
        return {};
    return crlf + parts.join(QStringLiteral("  "));
}

// A call read from the file names a picture only when it cannot point outside the picture folder.
bool isPlainFileName(const QString& call) {
    return !call.isEmpty() && !call.startsWith(QLatin1Char('.')) && !call.contains(QLatin1Char('/')) &&
           !call.contains(QLatin1Char('\\')) && !call.contains(QLatin1Char(':')) && !call.contains(QChar(0));
}

} // namespace

LoadReport loadStations(StationTable& table, const StationFile& file, const QDate& today,
                        const QString& pictureFolder) {
    LoadReport report;
    table = StationTable{};

    QFile in(file.path());
    if (!in.open(QIODevice::ReadOnly)) {
        report.fileMissing = !in.exists();
        report.fileUnreadable = !report.fileMissing;
        report.statusText = statusFor(report);
        return report;
    }
    const QByteArray bytes = in.read(qint64(kMaxRecords) * kRecordSize);
    in.close();
    const int fullRecords = static_cast<int>(bytes.size() / kRecordSize);

    int members = 0;
    int endSlot = fullRecords + 1; // no marker: the records read, then the end
    if (fullRecords == kMaxRecords)
        endSlot = kMaxRecords + 1;

    for (int n = 1; n <= fullRecords; ++n) {
        StationRecord record =
            decodeRecord(QByteArrayView(bytes).sliced(qsizetype(n - 1) * kRecordSize, kRecordSize));
        StationSlot& slot = table.slot(n);
        slot.call = record.call;
        if (record.call == endMarkerCall()) {
            endSlot = n;
            break;
        }
        if (!record.call.isEmpty())
            ++members;
        static_cast<StationRecord&>(slot) = record;

        std::optional<QDate> last;
        if (!record.lastCheckIn.isEmpty()) {
            last = platform::parseShortDate(record.lastCheckIn, today);
            if (!last) {
                report.badDates.append(record.call.isEmpty() ? QStringLiteral("RECORD %1").arg(n)
                                                             : record.call);
            } else if (record.lastCheckIn.size() < kLastCheckInWidth) {
                record.lastCheckIn = platform::paddedDate(*last);
                if (file.writeRecord(n, record))
                    slot.lastCheckIn = record.lastCheckIn;
                else
                    report.writeFailures.append(record.call);
            }
        }
        slot.previousCheckIn = slot.lastCheckIn;

        if (last && kPurgeAgeDays - last->daysTo(today) <= 0) {
            if (file.writeRecord(n, StationRecord{})) {
                if (!record.call.isEmpty())
                    --members;
                report.purged.append(record.call + QLatin1Char(' ') + record.name);
                if (isPlainFileName(record.call))
                    QFile::remove(pictureFolder + record.call + QStringLiteral(".jpg"));
                static_cast<StationRecord&>(slot) = StationRecord{};
            } else {
                report.writeFailures.append(record.call);
            }
        }
    }

    table.setEndSlot(endSlot);
    table.setMemberCount(members);
    report.statusText = statusFor(report);
    return report;
}

} // namespace corvalen::stations
