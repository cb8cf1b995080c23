#include "station_loader.h"

#include "platform/short_date.h"

#include <algorithm>
#include <QFile>
#include <vector>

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

// A record of zero bytes is a hole: the file grew past it (a new end marker written beyond the
// old one) but the station meant for it never arrived. It is a free slot, like a record of spaces.
StationRecord readRecord(QByteArrayView bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; }))
        return StationRecord{};
    return decodeRecord(bytes);
}

// A call read from the file names a picture only when it cannot point outside the picture folder.
bool isPlainFileName(const QString& call) {
    return !call.isEmpty() && !call.startsWith(QLatin1Char('.')) && !call.contains(QLatin1Char('/')) &&
           !call.contains(QLatin1Char('\\')) && !call.contains(QLatin1Char(':')) && !call.contains(QChar(0));
}

} // namespace

namespace {

// A record the load rewrites: its date put in "mm/dd/yyyy" form, or blanked by the purge.
struct PendingChange {
    int number = 0;
    StationRecord asRead;
    QString paddedDate;
    bool purge = false;
};

// Writes the changes with one sync for the whole load, then lets the table and the report follow
// what reached the disk: a record that could not be written stays in the table as it was read.
int applyChanges(const std::vector<PendingChange>& changes, StationTable& table, const StationFile& file,
                 const QString& pictureFolder, LoadReport& report) {
    std::vector<NumberedRecord> writes;
    writes.reserve(changes.size());
    for (const PendingChange& c : changes) {
        StationRecord now = c.asRead;
        if (c.purge)
            now = StationRecord{};
        else
            now.lastCheckIn = c.paddedDate;
        writes.push_back({c.number, now});
    }
    const std::vector<RecordWriteFailure> failures = file.writeRecords(writes);

    int purged = 0;
    auto failed = failures.begin();
    for (const PendingChange& c : changes) {
        if (failed != failures.end() && failed->number == c.number) {
            report.writeFailures.append(c.asRead.call);
            ++failed;
            continue;
        }
        StationSlot& slot = table.slot(c.number);
        slot.previousCheckIn = c.paddedDate;
        if (!c.purge) {
            slot.lastCheckIn = c.paddedDate;
            continue;
        }
        if (!c.asRead.call.isEmpty())
            ++purged;
        report.purged.append(c.asRead.call + QLatin1Char(' ') + c.asRead.name);
        if (isPlainFileName(c.asRead.call))
            QFile::remove(pictureFolder + c.asRead.call + QStringLiteral(".jpg"));
        static_cast<StationRecord&>(slot) = StationRecord{};
    }
    return purged;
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

    std::vector<PendingChange> changes;
    for (int n = 1; n <= fullRecords; ++n) {
        const StationRecord record =
            readRecord(QByteArrayView(bytes).sliced(qsizetype(n - 1) * kRecordSize, kRecordSize));
        StationSlot& slot = table.slot(n);
        slot.call = record.call;
        if (record.call == endMarkerCall()) {
            endSlot = n;
            break;
        }
        if (!record.call.isEmpty())
            ++members;
        static_cast<StationRecord&>(slot) = record;
        slot.previousCheckIn = record.lastCheckIn;
        if (record.lastCheckIn.isEmpty())
            continue;

        const std::optional<QDate> last = platform::parseShortDate(record.lastCheckIn, today);
        if (!last) {
            report.badDates.append(record.call.isEmpty() ? QStringLiteral("RECORD %1").arg(n) : record.call);
            continue;
        }
        const QString padded = platform::paddedDate(*last);
        const bool purge = kPurgeAgeDays - last->daysTo(today) <= 0;
        if (purge || padded != record.lastCheckIn)
            changes.push_back({n, record, padded, purge});
    }
    members -= applyChanges(changes, table, file, pictureFolder, report);

    table.setEndSlot(endSlot);
    table.setMemberCount(members);
    report.statusText = statusFor(report);
    return report;
}

} // namespace corvalen::stations
