/*
 * Finds a call by a linear scan of slots 1 up to the last searchable slot, stopping before the end
 * marker.
 */
#include "station_table.h"

namespace corvalen::stations {

int StationTable::find(const QString& call) const {
    const int last = lastSearchableSlot();
    for (int n = 1; n <= last; ++n) {
        if (m_slots[static_cast<std::size_t>(n)].call == call)
            return n;
    }
    // 0 can mean "not found" because index 0 is never a record number.
    return 0;
}

} // namespace corvalen::stations
