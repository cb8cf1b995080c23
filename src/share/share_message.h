#pragma once

#include "session/checkin_line.h"

#include <array>
#include <optional>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace corvalen::share {

// The largest message a position takes from the broker; anything longer is dropped unread.
inline constexpr qsizetype kMaxMessageBytes = 1024 * 1024;
inline constexpr int kMessageVersion = 1;

// One change of the list as a position made it.
struct ShareChange {
    enum class Kind { CheckIn, TakeBack, Traffic, Restart };
    Kind kind = Kind::CheckIn;
    // CheckIn: the line's call, name, birthday, status and city (its slot is each position's own,
    // and its time is the message's).
    session::CheckInLine line;
    // TakeBack: the check-in it takes back, named by the position that logged it and that
    // message's sequence number.
    QString ofPosition;
    qint64 ofSeq = 0;
    // Traffic: +1 or -1.
    int delta = 0;

    bool operator==(const ShareChange&) const = default;
};

// A change as it travels: which net and day, which position made it, its sequence number at that
// position (rising, never reused, also across restarts of the program), and when it was made.
struct ShareMessage {
    QString net;
    QDate date;
    QString position;
    qint64 seq = 0;
    qint64 timeMs = 0; // milliseconds since the epoch, UTC
    ShareChange change;

    bool operator==(const ShareMessage&) const = default;
};

// Why a message from the broker was not taken.
enum class DropReason {
    Oversize,      // over kMaxMessageBytes
    Malformed,     // not the format: not JSON, a field missing, of the wrong type, or unknown
    Version,       // a format version this program does not read
    OtherNet,      // for another net
    OtherDay,      // for another day
    WrongPosition, // the topic's position is not the message's
    Contradiction, // the fields disagree with each other or with the topic
    Conflict,      // a position sent two different messages under one sequence number
};
inline constexpr int kDropReasonCount = 8;
QString dropReasonText(DropReason reason);

// How many messages were dropped, per reason.
struct DropCounts {
    std::array<int, kDropReasonCount> counts{};
    void count(DropReason r) { ++counts[std::size_t(r)]; }
    int of(DropReason r) const { return counts[std::size_t(r)]; }
    int total() const;
};

// A net or position name: 1 to 40 letters, digits, '-', '_' or '.', so it is one topic level and
// never a wildcard.
bool isValidName(const QString& name);

// The day as a topic level and in a message: "2026-03-05".
QString dayText(QDate day);
// "corvalen/<net>/<position>/<yyyy-MM-dd>/<seq>": where a message is published (retained).
QString topicOf(const ShareMessage& message);

// The message as JSON (compact; the same message always gives the same bytes).
QByteArray encodeMessage(const ShareMessage& message);

// What the parser is told beside the bytes: the net and day this position shares.
struct ParseContext {
    QString net;
    QDate date;
};

struct Parsed {
    std::optional<ShareMessage> message;
    DropReason reason = DropReason::Malformed; // when there is no message
    QString detail;                            // what was wrong, for the log
};

// Reads a message received on `topic`, checking every field; nothing is taken on trust.
Parsed parseMessage(const QString& topic, const QByteArray& payload, const ParseContext& context);

} // namespace corvalen::share
