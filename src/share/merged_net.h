#pragma once

#include "share_message.h"

#include <map>
#include <utility>
#include <vector>

namespace corvalen::share {

// A line of the shared list: the check-in and the position that logged it.
struct MergedLine {
    session::CheckInLine line; // its slot is 0: each position looks the call up in its own table
    QString position;
    qint64 seq = 0;

    bool operator==(const MergedLine&) const = default;
};

// The list every position shows once the same changes have arrived.
struct MergedNet {
    std::vector<MergedLine> lines;
    int traffic = 0;

    bool operator==(const MergedNet&) const = default;
};

// Every change of the net received so far, from every position (this one's own included), kept
// as a set: the order they came in makes no difference, and one received twice counts once.
class ShareLog {
public:
    enum class Added { New, Duplicate, Conflict };
    // A second, different message under a position's sequence number is a conflict; of the two,
    // the one whose bytes sort first is kept, so every position keeps the same one.
    Added add(const ShareMessage& message);

    const std::map<std::pair<QString, qint64>, ShareMessage>& messages() const { return m_messages; }
    bool contains(const QString& position, qint64 seq) const { return m_messages.contains({position, seq}); }
    qint64 lastSeqOf(const QString& position) const;

    // The list as the merge rule makes it from the set (see docs/sharing.md).
    MergedNet merged() const;

private:
    std::map<std::pair<QString, qint64>, ShareMessage> m_messages;
};

} // namespace corvalen::share
