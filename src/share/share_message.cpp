#include "share_message.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace corvalen::share {

namespace {

QString kindName(ShareChange::Kind kind) {
    switch (kind) {
    case ShareChange::Kind::CheckIn:
        return QStringLiteral("checkin");
    case ShareChange::Kind::TakeBack:
        return QStringLiteral("takeback");
    case ShareChange::Kind::Traffic:
        return QStringLiteral("traffic");
    case ShareChange::Kind::Restart:
        return QStringLiteral("restart");
    }
    return {};
}

} // namespace

QString dropReasonText(DropReason reason) {
    switch (reason) {
    case DropReason::Oversize:
        return QStringLiteral("oversize");
    case DropReason::Malformed:
        return QStringLiteral("malformed");
    case DropReason::Version:
        return QStringLiteral("unknown version");
    case DropReason::OtherNet:
        return QStringLiteral("another net");
    case DropReason::OtherDay:
        return QStringLiteral("another day");
    case DropReason::WrongPosition:
        return QStringLiteral("wrong position");
    case DropReason::Contradiction:
        return QStringLiteral("self-contradictory");
    case DropReason::Conflict:
        return QStringLiteral("conflicting sequence number");
    }
    return {};
}

int DropCounts::total() const {
    int sum = 0;
    for (int n : counts)
        sum += n;
    return sum;
}

bool isValidName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,40}$"));
    return pattern.match(name).hasMatch();
}

QString dayText(QDate day) {
    // As QDate::toString(Qt::ISODate) writes it, without its formatting machinery: a check-in
    // writes it twice.
    if (!day.isValid() || day.year() < 0 || day.year() > 9999)
        return day.toString(Qt::ISODate);
    char text[11];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = '-';
    put(5, day.month(), 2);
    text[7] = '-';
    put(8, day.day(), 2);
    return QString::fromLatin1(text, 10);
}

QString topicOf(const ShareMessage& m) {
    return QStringLiteral("corvalen/") + m.net + u'/' + m.position + u'/' + dayText(m.date) + u'/' +
           QString::number(m.seq);
}

namespace {

constexpr qint64 kLargestPlainNumber = qint64(1) << 53; // a JSON number's exact integers

// The bytes every position writes for a message: JSON with the keys sorted, as Qt's JSON writer
// makes them, so equal messages give equal bytes.
QByteArray encodeWithQtJson(const ShareMessage& m) {
    QJsonObject o{
        {QStringLiteral("v"), kMessageVersion},
        {QStringLiteral("net"), m.net},
        {QStringLiteral("date"), m.date.toString(Qt::ISODate)},
        {QStringLiteral("position"), m.position},
        {QStringLiteral("seq"), double(m.seq)},
        {QStringLiteral("time"), double(m.timeMs)},
        {QStringLiteral("change"), kindName(m.change.kind)},
    };
    const ShareChange& c = m.change;
    switch (c.kind) {
    case ShareChange::Kind::CheckIn:
        o.insert(QStringLiteral("line"), QJsonObject{{QStringLiteral("call"), c.line.call},
                                                     {QStringLiteral("name"), c.line.name},
                                                     {QStringLiteral("birthday"), c.line.birthday},
                                                     {QStringLiteral("status"), c.line.status},
                                                     {QStringLiteral("city"), c.line.city}});
        break;
    case ShareChange::Kind::TakeBack:
        o.insert(QStringLiteral("of"), QJsonObject{{QStringLiteral("position"), c.ofPosition},
                                                   {QStringLiteral("seq"), double(c.ofSeq)}});
        break;
    case ShareChange::Kind::Traffic:
        o.insert(QStringLiteral("delta"), c.delta);
        break;
    case ShareChange::Kind::Restart:
        break;
    }
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Printable ASCII with nothing to escape: written as it stands.
bool isPlain(const QString& s) {
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u > 0x7e || u == u'"' || u == u'\\')
            return false;
    }
    return true;
}

bool isPlainNumber(qint64 n) {
    return n >= -kLargestPlainNumber && n <= kLargestPlainNumber;
}

void appendText(QByteArray& out, const char* key, const QString& value) {
    out += key;
    out += value.toLatin1();
    out += '"';
}

void appendNumber(QByteArray& out, const char* key, qint64 value) {
    out += key;
    out += QByteArray::number(value);
}

} // namespace

// The same bytes as Qt's JSON writer gives, written directly for the usual message (plain ASCII
// texts, numbers JSON holds exactly): a check-in is sent while the operator waits for it.
QByteArray encodeMessage(const ShareMessage& m) {
    const ShareChange& c = m.change;
    bool plain = isPlain(m.net) && isPlain(m.position) && isPlainNumber(m.seq) && isPlainNumber(m.timeMs);
    if (c.kind == ShareChange::Kind::CheckIn)
        plain = plain && isPlain(c.line.call) && isPlain(c.line.name) && isPlain(c.line.birthday) &&
                isPlain(c.line.status) && isPlain(c.line.city);
    else if (c.kind == ShareChange::Kind::TakeBack)
        plain = plain && isPlain(c.ofPosition) && isPlainNumber(c.ofSeq);
    if (!plain || !m.date.isValid())
        return encodeWithQtJson(m);
    QByteArray out;
    out.reserve(256);
    appendText(out, "{\"change\":\"", kindName(c.kind));
    appendText(out, ",\"date\":\"", dayText(m.date));
    switch (c.kind) {
    case ShareChange::Kind::CheckIn:
        appendText(out, ",\"line\":{\"birthday\":\"", c.line.birthday);
        appendText(out, ",\"call\":\"", c.line.call);
        appendText(out, ",\"city\":\"", c.line.city);
        appendText(out, ",\"name\":\"", c.line.name);
        appendText(out, ",\"status\":\"", c.line.status);
        out += '}';
        break;
    case ShareChange::Kind::Traffic:
        appendNumber(out, ",\"delta\":", c.delta);
        break;
    case ShareChange::Kind::TakeBack:
    case ShareChange::Kind::Restart:
        break;
    }
    appendText(out, ",\"net\":\"", m.net);
    if (c.kind == ShareChange::Kind::TakeBack) {
        appendText(out, ",\"of\":{\"position\":\"", c.ofPosition);
        appendNumber(out, ",\"seq\":", c.ofSeq);
        out += '}';
    }
    appendText(out, ",\"position\":\"", m.position);
    appendNumber(out, ",\"seq\":", m.seq);
    appendNumber(out, ",\"time\":", m.timeMs);
    appendNumber(out, ",\"v\":", kMessageVersion);
    out += '}';
    return out;
}

} // namespace corvalen::share
