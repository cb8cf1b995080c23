#pragma once

#include "net_control_notice.h"
#include "stations/station_file.h"
#include "stations/station_table.h"

#include <array>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvalen::session {

// The check-in list line of a station: " CALL NAME BIRTHDAY STATUS CITY" (blank fields leave two
// spaces in a row); the call always starts at the second character.
QString checkInLine(const stations::StationRecord& station);

// What became of one typed call; the window turns it into captions, colours and sounds.
struct CheckInOutcome {
    enum class Kind { Invalid, Duplicate, Logged, Unknown };
    Kind kind = Kind::Invalid;
    QString call;            // upper-cased and trimmed
    bool statusKept = false; // the status line written just before is to stay (after a save)
    int slot = 0;            // the station's slot (Logged, Duplicate)
    int position = 0;        // its position in the session (Logged), 1-based
    QString line;            // the check-in list line (Logged)
    NetControlDay netControl = NetControlDay::None;
    bool recordWritten = false; // the station's record is on the disk with today's date
    QString writeError;         // why it is not, when it should be
    QStringList suggestions;    // similar known calls (Unknown)
};

// The check-in bookkeeping of one session, and the check-in itself over the station table.
class CheckInLog {
public:
    // Normalises and validates the typed call, looks it up, and logs it: the station's record is
    // written with today's date (and on the disk) before the outcome is returned.
    CheckInOutcome checkIn(const QString& typed, stations::StationTable& table,
                           const stations::StationFile& file, const QDate& today);

    // Slot of the station on check-in list line `line` (1-based); 0 when none.
    int slotAtLine(int line) const;
    bool isCheckedIn(int slot) const {
        return slot >= 1 && slot <= stations::kMaxRecords && m_flags[std::size_t(slot)] == slot;
    }
    int checkInCount() const { return m_checkInCount; }

    // Set by other windows (taking a line back, restarting the list, saving a new station).
    bool lineRemoved = false;
    bool renumberCheckIns = false;
    int autoInsertState = 0; // 0 none; 1 the entry panel's new call is to be checked in; 2 filled by lookup
    bool keepStatusOnce = false;
    bool sessionChanged = false;

private:
    std::array<int, stations::kMaxRecords + 1> m_flags{};
    std::vector<int> m_slots; // m_slots[k-1]: slot of the station on line k; no fixed limit
    int m_checkInCount = 0;
};

} // namespace corvalen::session
