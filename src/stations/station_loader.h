#pragma once

#include "station_file.h"
#include "station_table.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace corvalen::stations {

// Colour of the member count after a load: only the exact counts 950 and 990 change it.
enum class MemberCountColour { Unchanged, Yellow, Red };
MemberCountColour memberCountColour(int memberCount);

// Stations silent this many days or more are purged at start-up.
inline constexpr int kPurgeAgeDays = 730;

struct LoadReport {
    bool fileMissing = false;
    bool fileUnreadable = false; // there is something at the path, but it cannot be read
    QStringList purged;          // "CALL NAME", one per purged station, in file order
    QStringList badDates;        // calls whose last check-in is not a date (records kept as they are)
    QStringList writeFailures;   // records that could not be rewritten (kept in memory as read)
    QString statusText;          // for the status line ("" when all went well); starts with CR LF
};

// Reads the station file into the table: dates normalised to "mm/dd/yyyy", stations not heard for
// two years purged (record blanked, picture in pictureFolder deleted), members counted. The
// rewritten records are written with the file opened once and reach the disk, with one sync for
// them all, before the load returns. A missing file gives an empty table. A truncated last record
// is ignored. A record whose last check-in is not a date is left as it is.
LoadReport loadStations(StationTable& table, const StationFile& file, const QDate& today,
                        const QString& pictureFolder);

} // namespace corvalen::stations
