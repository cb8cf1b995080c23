#pragma once

#include "station_record.h"

#include <algorithm>
#include <array>
#include <QString>

namespace corvalen::stations {

// One slot of the in-memory table: the record's trimmed fields and the last check-in date as
// loaded at start-up (kept while the session's check-ins change lastCheckIn).
struct StationSlot : StationRecord {
    QString previousCheckIn;
};

// The station file held in memory: slot n mirrors record n (1..1000).
class StationTable {
public:
    StationSlot& slot(int n) { return m_slots.at(static_cast<std::size_t>(n)); }
    const StationSlot& slot(int n) const { return m_slots.at(static_cast<std::size_t>(n)); }

    // Record number of the end marker; 1001 when the file has none among its first 1000 records.
    int endSlot() const { return m_endSlot; }
    void setEndSlot(int n) { m_endSlot = n; }

    int memberCount() const { return m_memberCount; }
    void setMemberCount(int n) { m_memberCount = n; }

    // The first searchable slot (1..endSlot-1) whose call is exactly `call`; 0 when none.
    int find(const QString& call) const;

    // The searchable slots, 1..endSlot-1, never past the table.
    int lastSearchableSlot() const { return std::min(m_endSlot - 1, kMaxRecords); }

private:
    std::array<StationSlot, kMaxRecords + 1> m_slots{}; // index 0 unused
    int m_endSlot = 1;
    int m_memberCount = 0;
};

} // namespace corvalen::stations
