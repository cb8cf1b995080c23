#pragma once

#include "session/checkin_line.h"

#include <array>
#include <map>
#include <optional>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <utility>

namespace corvalen::share {

// The largest message a position takes from the broker; anything longer is dropped unread.
inline constexpr qsizetype kMaxMessageBytes = 1024 * 1024;
inline constexpr int kMessageVersion = 2;
// A position numbers its changes of a day 1, 2, 3, ...: a larger number is no position's.
inline constexpr qint64 kMaxSeq = 1'000'000;
// The positions one change may name as seen: far more than any net has.
inline constexpr int kMaxSeenPositions = 200;

// What a position had merged when it made a change: per position, the last number n such that it
// held every change 1..n of that position. A restart or take-back covers exactly these changes, so
// no clock, however wrong, can make it cover one its position had not seen.
using SeenChanges = std::map<QString, qint64>;

// One change of the list as a position made it.
struct ShareChange {
    enum class Kind { CheckIn, TakeBack, Restart };
    Kind kind = Kind::CheckIn;
    // CheckIn: the line's call, name, birthday, status and city (its slot is each position's own,
    // and its time is the message's).
    session::CheckInLine line;
    // TakeBack: the check-in it takes back, named by the position that logged it and that
    // message's sequence number.
    QString ofPosition;
    qint64 ofSeq = 0;
    // TakeBack and Restart: what the position had merged (see SeenChanges).
    SeenChanges seen;

    bool operator==(const ShareChange&) const = default;
};

// A change as it travels: which net and day, which position made it, its number at that position
// (1, 2, 3, ... through the day, also across restarts of the program), when it was made by the
// position's clock (shown with the line), and its place in the net's order: a hybrid logical
// clock, above every change the position had received, so the order follows what each position
// had seen even where clocks disagree.
struct ShareMessage {
    QString net;
    QDate date;
    QString position;
    qint64 seq = 0;
    qint64 timeMs = 0;  // milliseconds since the epoch, UTC, by the position's clock
    qint64 orderMs = 0; // the hybrid logical clock (milliseconds)
    ShareChange change;

    bool operator==(const ShareMessage&) const = default;
};

// A position's account of its day, retained on its own topic and sent again after every change:
// how many changes it made (so a position knows when it holds them all) and its running traffic
// count (the net's traffic is the sum of every position's). `rev` rises with every summary the
// position sends, so of two the later is known.
struct ShareSummary {
    QString net;
    QDate date;
    QString position;
    qint64 last = 0;
    int traffic = 0;
    qint64 rev = 0;

    bool operator==(const ShareSummary&) const = default;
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
    NotMadeHere,   // under this position's name, but not one of the changes it made
};
inline constexpr int kDropReasonCount = 9;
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
// "corvalen/<net>/<position>/<yyyy-MM-dd>/<seq>": where a change is published (retained).
QString topicOf(const ShareMessage& message);
// "corvalen/<net>/<position>/<yyyy-MM-dd>/summary": where a position's summary is retained.
QString summaryTopicOf(const QString& net, const QString& position, QDate day);
// "corvalen/<net>/@positions/<yyyy-MM-dd>": the retained list of the positions of the net's day,
// on one exact topic (some brokers deliver retained messages only to a subscription of their own
// exact topic, never through a wildcard). '@' is in no position's name.
QString indexTopicOf(const QString& net, QDate day);
// "corvalen/<net>/@day": the retained day of the net's running list, the latest day a position
// shares (see ShareClient: a position whose clock is behind joins the day the others share).
QString netDayTopicOf(const QString& net);

// The message as JSON (compact, keys sorted; the same message always gives the same bytes).
QByteArray encodeMessage(const ShareMessage& message);
QByteArray encodeSummary(const ShareSummary& summary);
QByteArray encodeIndex(const QStringList& positions);
QByteArray encodeNetDay(QDate day);

// The range a change's order lies in on its day: noon UTC less 36 hours to noon plus 37 hours. A
// time is within 36 hours of noon (time zones and a wrong clock or two, not another day); the
// order may run a little past the latest time, by one for each change made after it, and a
// position holds its clock inside the range, so a message far ahead can never push the order of
// later changes out of it.
inline constexpr qint64 kDaySlackMs = 36LL * 3600 * 1000;
inline constexpr qint64 kOrderSlackMs = 3600LL * 1000;
std::pair<qint64, qint64> orderRangeOf(QDate day);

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

struct ParsedSummary {
    std::optional<ShareSummary> summary;
    DropReason reason = DropReason::Malformed;
    QString detail;
};

// Reads a message received on `topic`, checking every field; nothing is taken on trust.
Parsed parseMessage(const QString& topic, const QByteArray& payload, const ParseContext& context);
ParsedSummary parseSummary(const QString& topic, const QByteArray& payload, const ParseContext& context);
// The positions of a retained index: valid names only, at most kMaxSeenPositions; nullopt when the
// payload is not an index.
std::optional<QStringList> parseIndex(const QByteArray& payload);
// The day of a retained "@day" message; nullopt when the payload is not one.
std::optional<QDate> parseNetDay(const QByteArray& payload);

} // namespace corvalen::share
