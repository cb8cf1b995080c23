/*
 * Reads what the broker delivers (change messages, summaries, the index of positions and the net's
 * day) and checks every field before anything is taken. read() and readSummary() go through
 * objectOf(), checkPlace() and the field readers, and each reader calls refuse() at its first
 * fault. refuse() throws a Refusal, which parseMessage() and parseSummary() catch and return as a
 * DropReason with a detail for the log. parseIndex() and parseNetDay() throw nothing and give
 * nullopt on any fault. The order of the checks decides which reason a bad message gets: size,
 * JSON, version, net, day, position, then topic.
 */
#include "share_message.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

namespace corvalen::share {

namespace {

// 2^53 is 9007199254740992; above it a double skips whole numbers, so integer() takes no larger
// value by default.
constexpr qint64 kMaxExactInteger = qint64(1) << 53; // what a JSON number holds exactly
// Every text field is held to this, including the line's name, birthday, status and city.
constexpr int kMaxFieldLength = 40;

// Thrown inside the parser only, to leave it at the first fault; parseMessage() catches it.
struct Refusal {
    DropReason reason;
    QString detail;
};

[[noreturn]] void refuse(DropReason reason, QString detail) {
    throw Refusal{reason, std::move(detail)};
}

// The field set must match exactly: a missing field and an extra one are both Malformed, so a
// check-in that also carries "seen" is refused. `keys` is taken by value, so sorting it leaves the
// caller's list alone.
void requireKeys(const QJsonObject& o, QStringList keys, const QString& where) {
    QStringList have = o.keys();
    keys.sort();
    have.sort(); // QJsonObject's keys are sorted already; sort ours to compare
    if (have != keys)
        refuse(DropReason::Malformed,
               QStringLiteral("%1 has fields %2, expected %3").arg(where, have.join(u','), keys.join(u',')));
}

// A missing key gives an undefined value, which is not a string, so it is Malformed too. The loop
// runs over UTF-16 code units, so any character outside the Basic Multilingual Plane, sent as a
// surrogate pair, is refused along with control characters.
QString text(const QJsonObject& o, const QString& key, bool mayBeEmpty = true) {
    const QJsonValue v = o.value(key);
    if (!v.isString())
        refuse(DropReason::Malformed, key + QStringLiteral(" is not text"));
    const QString s = v.toString();
    if (s.size() > kMaxFieldLength || (!mayBeEmpty && s.isEmpty()))
        refuse(DropReason::Malformed, key + QStringLiteral(" has a wrong length"));
    for (QChar ch : s) {
        if (ch.category() == QChar::Other_Control || ch.isSurrogate())
            refuse(DropReason::Malformed, key + QStringLiteral(" holds a control character"));
    }
    return s;
}

QString name(const QJsonObject& o, const QString& key) {
    const QString s = text(o, key, false);
    if (!isValidName(s))
        refuse(DropReason::Malformed, key + QStringLiteral(" is not a valid name"));
    return s;
}

// The NaN default makes a non-number fail the isfinite test, and isDouble() rejects strings, so
// "3" is refused. The whole-number and range checks refuse values such as 3.5 or -1. Both bounds
// are inclusive.
qint64 integer(const QJsonObject& o, const QString& key, qint64 min, qint64 max = kMaxExactInteger) {
    const QJsonValue v = o.value(key);
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < double(min) || d > double(max))
        refuse(DropReason::Malformed, key + QStringLiteral(" is not a whole number in range"));
    return qint64(d);
}

// The call must be non-empty, upper-case, trimmed and one word: "W1AW" passes, while "w1aw" and
// "W1 AW" are refused. The other four fields may be empty. loggedAt is not read here; read() sets
// it from the message's time.
session::CheckInLine lineOf(const QJsonObject& o) {
    requireKeys(o,
                {QStringLiteral("call"), QStringLiteral("name"), QStringLiteral("birthday"),
                 QStringLiteral("status"), QStringLiteral("city")},
                QStringLiteral("line"));
    session::CheckInLine line;
    line.call = text(o, QStringLiteral("call"), false);
    if (line.call != line.call.trimmed().toUpper() || line.call.contains(u' '))
        refuse(DropReason::Malformed, QStringLiteral("call is not an upper-case word"));
    line.name = text(o, QStringLiteral("name"));
    line.birthday = text(o, QStringLiteral("birthday"));
    line.status = text(o, QStringLiteral("status"));
    line.city = text(o, QStringLiteral("city"));
    return line;
}

// Each entry names a valid position and its count n, from 0 to kMaxSeq, meaning it held changes
// 1..n of that position. More than kMaxSeenPositions entries is Malformed.
SeenChanges seenOf(const QJsonObject& o) {
    const QJsonValue v = o.value(QStringLiteral("seen"));
    if (!v.isObject())
        refuse(DropReason::Malformed, QStringLiteral("seen is not an object"));
    const QJsonObject seen = v.toObject();
    if (seen.size() > kMaxSeenPositions)
        refuse(DropReason::Malformed, QStringLiteral("seen names too many positions"));
    SeenChanges out;
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        if (!isValidName(it.key()))
            refuse(DropReason::Malformed, QStringLiteral("seen names no position"));
        out.emplace(it.key(), integer(seen, it.key(), 0, kMaxSeq));
    }
    return out;
}

// The "change" value picks both the kind and the exact field set: the common fields plus "line",
// "of" and "seen", or "seen". A non-string or unknown value is Malformed. An "of" that is not an
// object becomes an empty object, which then fails requireKeys().
ShareChange changeOf(const QJsonObject& o, const QStringList& common) {
    const QJsonValue kind = o.value(QStringLiteral("change"));
    ShareChange c;
    QStringList keys = common;
    if (kind == QStringLiteral("checkin")) {
        requireKeys(o, keys << QStringLiteral("line"), QStringLiteral("message"));
        if (!o.value(QStringLiteral("line")).isObject())
            refuse(DropReason::Malformed, QStringLiteral("line is not an object"));
        c.kind = ShareChange::Kind::CheckIn;
        c.line = lineOf(o.value(QStringLiteral("line")).toObject());
    } else if (kind == QStringLiteral("takeback")) {
        requireKeys(o, keys << QStringLiteral("of") << QStringLiteral("seen"), QStringLiteral("message"));
        const QJsonObject of = o.value(QStringLiteral("of")).toObject();
        requireKeys(of, {QStringLiteral("position"), QStringLiteral("seq")}, QStringLiteral("of"));
        c.kind = ShareChange::Kind::TakeBack;
        c.ofPosition = name(of, QStringLiteral("position"));
        c.ofSeq = integer(of, QStringLiteral("seq"), 1, kMaxSeq);
        c.seen = seenOf(o);
    } else if (kind == QStringLiteral("restart")) {
        requireKeys(o, keys << QStringLiteral("seen"), QStringLiteral("message"));
        c.kind = ShareChange::Kind::Restart;
        c.seen = seenOf(o);
    } else {
        refuse(DropReason::Malformed, QStringLiteral("unknown change"));
    }
    return c;
}

// The size is checked before parsing, so an oversize payload is never parsed. The version must
// equal 2 as a JSON number: a missing "v", the string "2" or 2.5 all give Version, not Malformed.
QJsonObject objectOf(const QByteArray& payload) {
    if (payload.size() > kMaxMessageBytes)
        refuse(DropReason::Oversize, QStringLiteral("%1 bytes").arg(payload.size()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        refuse(DropReason::Malformed, QStringLiteral("not a JSON object"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("v")) != QJsonValue(kMessageVersion))
        refuse(DropReason::Version,
               QStringLiteral("version %1").arg(o.value(QStringLiteral("v")).toVariant().toString()));
    return o;
}

// The net, day and position a message names, checked against this position's net and day and the
// topic it came on (a broker's access list lets a position publish only under its own name, so
// the topic's position is the one to believe). Returns the topic's last level.
QString checkPlace(const QString& topic, const QJsonObject& o, const ParseContext& context, QString* net,
                   QDate* date, QString* position) {
    *net = name(o, QStringLiteral("net"));
    if (*net != context.net)
        refuse(DropReason::OtherNet, *net);
    *date = QDate::fromString(text(o, QStringLiteral("date")), Qt::ISODate);
    if (!date->isValid())
        refuse(DropReason::Malformed, QStringLiteral("date is not yyyy-MM-dd"));
    if (*date != context.date)
        refuse(DropReason::OtherDay, date->toString(Qt::ISODate));
    *position = name(o, QStringLiteral("position"));
    // A topic must have exactly five levels: corvalen/<net>/<position>/<day>/<last>. Any other
    // shape, or another net's level, is reported as OtherNet. Net and date are checked first, so a
    // message of another day is OtherDay whatever its topic.
    const QStringList levels = topic.split(u'/');
    if (levels.size() != 5 || levels[0] != QStringLiteral("corvalen") || levels[1] != *net)
        refuse(DropReason::OtherNet, QStringLiteral("topic ") + topic);
    if (levels[2] != *position)
        refuse(DropReason::WrongPosition, QStringLiteral("%1 published as %2").arg(levels[2], *position));
    if (levels[3] != dayText(*date))
        refuse(DropReason::Contradiction, QStringLiteral("topic %1 is not the message's").arg(topic));
    return levels[4];
}

// "order" must lie in orderRangeOf(); every other value must lie within 36 hours of noon UTC. For
// 2026-03-05, noon is 12:00 UTC, so a time may run from 03-04 00:00 to 03-06 00:00 UTC.
void checkOnTheDay(qint64 ms, QDate date, const QString& what) {
    const qint64 noon = QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    const auto [first, last] = orderRangeOf(date);
    const bool inRange =
        what == QStringLiteral("order") ? ms >= first && ms <= last : std::abs(ms - noon) <= kDaySlackMs;
    if (!inRange)
        refuse(DropReason::Contradiction, what + QStringLiteral(" is not on the net's day"));
}

// The topic's last level must be the seq written out plainly: change 7 comes on ".../7", and
// ".../07" is a Contradiction. Both TakeBack and seen checks hold a change to what came before it.
// A position can take back only its own earlier lines, and its own seen count must stay below the
// message's seq.
ShareMessage read(const QString& topic, const QByteArray& payload, const ParseContext& context) {
    const QJsonObject o = objectOf(payload);
    ShareMessage m;
    const QString last = checkPlace(topic, o, context, &m.net, &m.date, &m.position);
    // Seq runs from 1 to kMaxSeq. Time and order only need to be non-negative here, because
    // checkOnTheDay() bounds them further down.
    m.seq = integer(o, QStringLiteral("seq"), 1, kMaxSeq);
    m.timeMs = integer(o, QStringLiteral("time"), 0);
    m.orderMs = integer(o, QStringLiteral("order"), 0);
    m.change = changeOf(o, {QStringLiteral("v"), QStringLiteral("net"), QStringLiteral("date"),
                            QStringLiteral("position"), QStringLiteral("seq"), QStringLiteral("time"),
                            QStringLiteral("order"), QStringLiteral("change")});
    if (last != QString::number(m.seq))
        refuse(DropReason::Contradiction, QStringLiteral("topic %1 is not the message's").arg(topic));
    checkOnTheDay(m.timeMs, m.date, QStringLiteral("time"));
    checkOnTheDay(m.orderMs, m.date, QStringLiteral("order"));
    if (m.change.kind == ShareChange::Kind::TakeBack && m.change.ofPosition == m.position &&
        m.change.ofSeq >= m.seq)
        refuse(DropReason::Contradiction, QStringLiteral("takes back a line it had not logged yet"));
    if (const auto own = m.change.seen.find(m.position); own != m.change.seen.end() && own->second >= m.seq)
        refuse(DropReason::Contradiction, QStringLiteral("has seen its own later changes"));
    m.change.line.loggedAt = m.change.kind == ShareChange::Kind::CheckIn
                                 ? QDateTime::fromMSecsSinceEpoch(m.timeMs, Qt::UTC)
                                 : QDateTime();
    return m;
}

// requireKeys() runs before checkPlace(), so an extra field is Malformed before the place is
// checked. Traffic may be negative, since addTraffic() takes negative deltas. Rev allows up to 4 *
// kMaxSeq, because it adds presses to the change count.
ShareSummary readSummary(const QString& topic, const QByteArray& payload, const ParseContext& context) {
    const QJsonObject o = objectOf(payload);
    requireKeys(o,
                {QStringLiteral("v"), QStringLiteral("net"), QStringLiteral("date"),
                 QStringLiteral("position"), QStringLiteral("last"), QStringLiteral("traffic"),
                 QStringLiteral("rev")},
                QStringLiteral("summary"));
    ShareSummary s;
    if (checkPlace(topic, o, context, &s.net, &s.date, &s.position) != QStringLiteral("summary"))
        refuse(DropReason::Contradiction, QStringLiteral("topic %1 is not a summary's").arg(topic));
    s.last = integer(o, QStringLiteral("last"), 0, kMaxSeq);
    s.traffic = int(integer(o, QStringLiteral("traffic"), -kMaxSeq, kMaxSeq));
    s.rev = integer(o, QStringLiteral("rev"), 0, 4 * kMaxSeq);
    return s;
}

} // namespace

// For 2026-03-05 the range runs from 03-04 00:00 UTC to 03-06 01:00 UTC. That is the 36 hours
// either side of noon plus kOrderSlackMs.
std::pair<qint64, qint64> orderRangeOf(QDate day) {
    const qint64 noon = QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    return {noon - kDaySlackMs, noon + kDaySlackMs + kOrderSlackMs};
}

// On success the reason field is a placeholder and is ignored, because the message is set. Only a
// Refusal is caught; any other exception passes through.
Parsed parseMessage(const QString& topic, const QByteArray& payload, const ParseContext& context) {
    try {
        return {read(topic, payload, context), DropReason::Malformed, {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.reason, r.detail};
    }
}

ParsedSummary parseSummary(const QString& topic, const QByteArray& payload, const ParseContext& context) {
    try {
        return {readSummary(topic, payload, context), DropReason::Malformed, {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.reason, r.detail};
    }
}

// The payload must be an object with exactly "v" equal to 2 and a "positions" array of at most
// kMaxSeenPositions entries. A non-object document yields an empty object here, so the isObject()
// test still rejects it. A single bad entry rejects the whole list; a non-string element reads as
// "", which isValidName() refuses.
std::optional<QStringList> parseIndex(const QByteArray& payload) {
    if (payload.size() > kMaxMessageBytes)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(payload);
    const QJsonObject o = doc.object();
    const QJsonValue list = o.value(QStringLiteral("positions"));
    if (!doc.isObject() || o.size() != 2 || o.value(QStringLiteral("v")) != QJsonValue(kMessageVersion) ||
        !list.isArray() || list.toArray().size() > kMaxSeenPositions)
        return std::nullopt;
    QStringList positions;
    for (const QJsonValue& v : list.toArray()) {
        if (!isValidName(v.toString()))
            return std::nullopt;
        positions.append(v.toString());
    }
    return positions;
}

// The date text must equal dayText() of the day it parses to, so only that one form of each day is
// taken. As in parseIndex(), the object must hold exactly two fields, with "v" equal to 2.
std::optional<QDate> parseNetDay(const QByteArray& payload) {
    if (payload.size() > kMaxMessageBytes)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(payload);
    const QJsonObject o = doc.object();
    const QString text = o.value(QStringLiteral("date")).toString();
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!doc.isObject() || o.size() != 2 || o.value(QStringLiteral("v")) != QJsonValue(kMessageVersion) ||
        !day.isValid() || dayText(day) != text)
        return std::nullopt;
    return day;
}

} // namespace corvalen::share
