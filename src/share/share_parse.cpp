#include "share_message.h"

#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

namespace corvalen::share {

namespace {

constexpr qint64 kMaxExactInteger = qint64(1) << 53; // what a JSON number holds exactly
constexpr int kMaxFieldLength = 40;
// A change's time lies within this much of noon UTC of the net's day: the positions' time zones
// and a wrong clock or two, not another day.
constexpr qint64 kDaySlackMs = 36LL * 3600 * 1000;

// Thrown inside the parser only, to leave it at the first fault; parseMessage() catches it.
struct Refusal {
    DropReason reason;
    QString detail;
};

[[noreturn]] void refuse(DropReason reason, QString detail) {
    throw Refusal{reason, std::move(detail)};
}

void requireKeys(const QJsonObject& o, QStringList keys, const QString& where) {
    QStringList have = o.keys();
    keys.sort();
    have.sort(); // QJsonObject's keys are sorted already; sort ours to compare
    if (have != keys)
        refuse(DropReason::Malformed,
               QStringLiteral("%1 has fields %2, expected %3").arg(where, have.join(u','), keys.join(u',')));
}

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

qint64 integer(const QJsonObject& o, const QString& key, qint64 min) {
    const QJsonValue v = o.value(key);
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < double(min) ||
        d > double(kMaxExactInteger))
        refuse(DropReason::Malformed, key + QStringLiteral(" is not a whole number in range"));
    return qint64(d);
}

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
        requireKeys(o, keys << QStringLiteral("of"), QStringLiteral("message"));
        const QJsonObject of = o.value(QStringLiteral("of")).toObject();
        requireKeys(of, {QStringLiteral("position"), QStringLiteral("seq")}, QStringLiteral("of"));
        c.kind = ShareChange::Kind::TakeBack;
        c.ofPosition = name(of, QStringLiteral("position"));
        c.ofSeq = integer(of, QStringLiteral("seq"), 1);
    } else if (kind == QStringLiteral("traffic")) {
        requireKeys(o, keys << QStringLiteral("delta"), QStringLiteral("message"));
        c.kind = ShareChange::Kind::Traffic;
        c.delta = int(integer(o, QStringLiteral("delta"), -1));
        if (c.delta == 0 || c.delta > 1)
            refuse(DropReason::Malformed, QStringLiteral("delta is not +1 or -1"));
    } else if (kind == QStringLiteral("restart")) {
        requireKeys(o, keys, QStringLiteral("message"));
        c.kind = ShareChange::Kind::Restart;
    } else {
        refuse(DropReason::Malformed, QStringLiteral("unknown change"));
    }
    return c;
}

ShareMessage read(const QString& topic, const QByteArray& payload, const ParseContext& context) {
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
    ShareMessage m;
    m.net = name(o, QStringLiteral("net"));
    if (m.net != context.net)
        refuse(DropReason::OtherNet, m.net);
    m.date = QDate::fromString(text(o, QStringLiteral("date")), Qt::ISODate);
    if (!m.date.isValid())
        refuse(DropReason::Malformed, QStringLiteral("date is not yyyy-MM-dd"));
    if (m.date != context.date)
        refuse(DropReason::OtherDay, m.date.toString(Qt::ISODate));
    m.position = name(o, QStringLiteral("position"));
    m.seq = integer(o, QStringLiteral("seq"), 1);
    m.timeMs = integer(o, QStringLiteral("time"), 0);
    m.change = changeOf(o, {QStringLiteral("v"), QStringLiteral("net"), QStringLiteral("date"),
                            QStringLiteral("position"), QStringLiteral("seq"), QStringLiteral("time"),
                            QStringLiteral("change")});

    // The topic says where the message was published; a broker's access list lets a position
    // publish only under its own name, so the topic's position is the one to believe.
    const QStringList levels = topic.split(u'/');
    if (levels.size() != 5 || levels[0] != QStringLiteral("corvalen") || levels[1] != m.net)
        refuse(DropReason::OtherNet, QStringLiteral("topic ") + topic);
    if (levels[2] != m.position)
        refuse(DropReason::WrongPosition, QStringLiteral("%1 published as %2").arg(levels[2], m.position));
    if (levels[3] != dayText(m.date) || levels[4] != QString::number(m.seq))
        refuse(DropReason::Contradiction, QStringLiteral("topic %1 is not the message's").arg(topic));
    const qint64 noon = QDateTime(m.date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    if (std::abs(m.timeMs - noon) > kDaySlackMs)
        refuse(DropReason::Contradiction, QStringLiteral("time is not on the net's day"));
    if (m.change.kind == ShareChange::Kind::TakeBack && m.change.ofPosition == m.position &&
        m.change.ofSeq >= m.seq)
        refuse(DropReason::Contradiction, QStringLiteral("takes back a line it had not logged yet"));
    m.change.line.loggedAt = m.change.kind == ShareChange::Kind::CheckIn
                                 ? QDateTime::fromMSecsSinceEpoch(m.timeMs, Qt::UTC)
                                 : QDateTime();
    return m;
}

} // namespace

Parsed parseMessage(const QString& topic, const QByteArray& payload, const ParseContext& context) {
    try {
        return {read(topic, payload, context), DropReason::Malformed, {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.reason, r.detail};
    }
}

} // namespace corvalen::share
