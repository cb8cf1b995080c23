/*
 * Builds the broker topics, the page address and the compact JSON payloads that publish the
 * running net to readers. The view and the heading go to sibling topics under one per-day @view
 * prefix. headingPosition picks the single position whose heading is sent, using the same order
 * rule as the merge, so that each position with the same changes agrees on it.
 */
#include "net_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <tuple>

namespace corvalen::share {

namespace {

// Written as "v" in both the view and the heading, so a reader can tell the layout.
constexpr int kViewVersion = 1;

QJsonObject roleOf(const QString& call, const QString& name) {
    return {{QStringLiteral("call"), call}, {QStringLiteral("name"), name}};
}

} // namespace

QString netViewTopic(const QString& net, QDate day) {
    // The day is written as yyyy-MM-dd from Qt::ISODate, and netEndedTopic and netHeadingTopic add
    // "/ended" and "/heading" after it.
    return QStringLiteral("corvalen/") + net + QStringLiteral("/@view/") + day.toString(Qt::ISODate);
}

platform::Expected<QString> netPageAddress(const QString& pageUrl, const QString& brokerHost,
                                           const QString& net) {
    QUrl url;
    // A blank or whitespace-only pageUrl builds the default address on the broker's host at
    // kNetPagePort.
    if (pageUrl.trimmed().isEmpty()) {
        url.setScheme(QStringLiteral("http"));
        url.setHost(brokerHost);
        url.setPort(kNetPagePort);
        url.setPath(QStringLiteral("/"));
    } else {
        // StrictMode makes a malformed address invalid rather than guessed at, so the check below
        // turns it away.
        url = QUrl(pageUrl.trimmed(), QUrl::StrictMode);
    }
    // Refused: schemes other than http and https, an empty host, any query, fragment or user info.
    // The error quotes pageUrl as given, untrimmed.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return platform::Expected<QString>::failure(
            QStringLiteral("not an address for the page (http://host[:port]/ or https://...): \"%1\"")
                .arg(pageUrl));
    // An address with a host alone gains the "/" path, so the query follows it as "/?net=<net>".
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    // Any query the URL had was already refused, so this is the only one.
    url.setQuery(QStringLiteral("net=") + net);
    // FullyEncoded percent-encodes whatever characters the net's name carries that a query cannot
    // hold as they are.
    return url.toString(QUrl::FullyEncoded);
}

QString netEndedTopic(const QString& net, QDate day) {
    return netViewTopic(net, day) + QStringLiteral("/ended");
}

QString netHeadingTopic(const QString& net, QDate day) {
    return netViewTopic(net, day) + QStringLiteral("/heading");
}

QByteArray encodeNetHeading(const NetView& view, const QString& position) {
    const QJsonObject json{{QStringLiteral("manager"), roleOf(view.managerCall, view.managerName)},
                           {QStringLiteral("netControl"), roleOf(view.netControlCall, view.netControlName)},
                           {QStringLiteral("position"), position},
                           {QStringLiteral("v"), kViewVersion}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QString headingPosition(const ShareMessages& messages) {
    const ShareMessage* first = nullptr;
    const ShareMessage* restart = nullptr;
    // The same key as the merge's order (order, then position, then sequence), so ties resolve the
    // same way at each position.
    const auto before = [](const ShareMessage& a, const ShareMessage& b) {
        return std::tie(a.orderMs, a.position, a.seq) < std::tie(b.orderMs, b.position, b.seq);
    };
    for (const auto& [id, m] : messages) {
        if (!first || before(m, *first))
            first = &m;
        // Keeps the restart that sorts last, while first keeps the change that sorts earliest,
        // whatever its kind.
        if (m.change.kind == ShareChange::Kind::Restart && (!restart || before(*restart, m)))
            restart = &m;
    }
    // A restart wins over the first change, and an empty set gives "".
    return restart ? restart->position : first ? first->position : QString();
}

QByteArray encodeNetView(const NetView& view) {
    QJsonArray lines;
    for (const NetViewLine& l : view.lines) {
        lines.append(QJsonObject{{QStringLiteral("birthday"), l.birthday},
                                 {QStringLiteral("call"), l.call},
                                 {QStringLiteral("city"), l.city},
                                 {QStringLiteral("name"), l.name},
                                 {QStringLiteral("position"), l.position},
                                 {QStringLiteral("status"), l.status},
                                 {QStringLiteral("time"), l.timeMs}});
    }
    QJsonArray positions;
    for (const NetViewPosition& p : view.positions)
        positions.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("online"), p.online}});
    // "checkins" is the number of lines, so a reader need not count the array. QJsonObject writes
    // its keys sorted, so equal views give equal bytes.
    const QJsonObject json{{QStringLiteral("checkins"), int(view.lines.size())},
                           {QStringLiteral("date"), view.date.toString(Qt::ISODate)},
                           {QStringLiteral("ended"), view.ended},
                           {QStringLiteral("lines"), lines},
                           {QStringLiteral("net"), view.net},
                           {QStringLiteral("positions"), positions},
                           {QStringLiteral("traffic"), view.traffic},
                           {QStringLiteral("updated"), view.updatedMs},
                           {QStringLiteral("v"), kViewVersion}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

} // namespace corvalen::share
