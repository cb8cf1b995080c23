// Loads arbitrary bytes as a station file, and checks what a load may and may not do to a file:
// it never grows or shrinks it, never touches the records it did not read, and rewrites a record
// it did read only into a free slot or the same station with its date in "mm/dd/yyyy" form.
#include "stations/callsign.h"
#include "stations/station_loader.h"
#include "stations/station_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvalen::stations;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

struct Scratch {
    QTemporaryDir dir;
    QString stationFile = dir.filePath(QStringLiteral("qtx.dat"));
    QString pictures = dir.filePath(QStringLiteral("System/"));
    Scratch() { QDir().mkpath(pictures); }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void checkRecord(const QByteArray& before, const QByteArray& after) {
    if (before == after)
        return;
    const StationRecord now = decodeRecord(after);
    if (now.isBlank())
        return; // purged
    StationRecord was = decodeRecord(before);
    check(now.lastCheckIn.size() == kLastCheckInWidth);
    was.lastCheckIn = now.lastCheckIn;
    check(now == was);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(scratch.stationFile);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(input) == input.size());
    }

    StationTable table;
    const LoadReport report =
        loadStations(table, StationFile(scratch.stationFile), QDate(2026, 3, 14), scratch.pictures);
    const QByteArray after = readAll(scratch.stationFile);
    check(after.size() == input.size());

    const int fullRecords = static_cast<int>(std::min<qsizetype>(input.size() / kRecordSize, kMaxRecords));
    check(table.endSlot() >= 1 && table.endSlot() <= fullRecords + 1);
    check(table.memberCount() >= 0 && table.memberCount() <= table.endSlot() - 1);
    check(report.statusText.isEmpty() || report.statusText.startsWith(QStringLiteral("\r\n")));
    const qsizetype readBytes = qsizetype(std::min(table.endSlot() - 1, fullRecords)) * kRecordSize;
    check(after.mid(readBytes) == input.mid(readBytes));
    for (qsizetype at = 0; at < readBytes; at += kRecordSize)
        checkRecord(input.mid(at, kRecordSize), after.mid(at, kRecordSize));

    for (qsizetype at = 0; at + kRecordSize <= input.size() && at < 8 * kRecordSize; at += kRecordSize) {
        const StationRecord r = decodeRecord(QByteArrayView(input).sliced(at, kRecordSize));
        check(encodeRecord(r).size() == kRecordSize);
        validateCall(r.call);
    }
    for (qsizetype at = 0; at < input.size() && at < 512; at += 7)
        validateCall(QString::fromLatin1(input.mid(at, 8)));
    return 0;
}
