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

QString topicOf(const ShareMessage& m) {
    return QStringLiteral("corvalen/%1/%2/%3/%4")
        .arg(m.net, m.position, m.date.toString(Qt::ISODate), QString::number(m.seq));
}

QByteArray encodeMessage(const ShareMessage& m) {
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
    // QJsonObject keeps its keys sorted, so equal messages give equal bytes.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace corvalen::share
