#include "net_view_publisher.h"

namespace corvalen::app {

NetViewPublisher::NetViewPublisher(NetWorkspace& workspace, SharedNet& shared, const platform::Clock& clock,
                                   QObject* parent)
    : QObject(parent), m_ws(workspace), m_shared(shared), m_clock(clock) {
    m_due.setSingleShot(true);
    m_due.setInterval(kDelayMs);
    connect(&m_due, &QTimer::timeout, this, &NetViewPublisher::publish);
    connect(&m_ws, &NetWorkspace::sessionChanged, this, &NetViewPublisher::schedule);
    connect(&m_ws, &NetWorkspace::headingChanged, this, &NetViewPublisher::schedule);
    connect(&m_shared, &SharedNet::linesMerged, this, &NetViewPublisher::schedule);
    // The list here follows the merge from the event loop, well within the delay.
    connect(&m_shared.client(), &share::ShareClient::mergedChanged, this, &NetViewPublisher::schedule);
    // Two positions may both take the heading for theirs for a moment (each before the other's
    // first change has reached it), and the one that is wrong may be the last to send it: the
    // position the heading belongs to sends it again whenever the broker holds another.
    connect(&m_shared.client(), &share::ShareClient::asideReceived, this,
            [this](const QString& topic, const QByteArray& payload) {
                const share::ShareSeat& seat = m_shared.client().seat();
                if (topic == share::netHeadingTopic(seat.net, seat.date) && payload != m_headingSent) {
                    m_headingSent.clear();
                    schedule();
                }
            });
    connect(&m_shared.client(), &share::ShareClient::statusChanged, this,
            [this](const share::ShareStatus& s) {
                if (s.connected && !m_wasConnected) {
                    m_unsent = true; // a broker started again may have lost it
                    m_endedUnsent = m_ended;
                    m_headingSent.clear();
                }
                m_wasConnected = s.connected;
                schedule();
            });
    schedule();
}

share::NetView NetViewPublisher::view() const {
    const session::RunningNet& net = m_ws.net();
    const share::ShareSeat& seat = m_shared.client().seat();
    share::NetView v;
    v.net = seat.net;
    v.date = seat.date;
    v.netControlCall = net.netControl().call;
    v.netControlName = net.netControl().name;
    v.managerCall = net.manager().call;
    v.managerName = net.manager().name;
    for (int i = 1; i <= net.lineCount(); ++i) {
        const session::CheckInLine line = net.line(i);
        const LineOrigin origin = m_shared.originOf(i);
        const QDateTime at = origin.loggedAt.isValid() ? origin.loggedAt : line.loggedAt;
        v.lines.push_back({line.call, line.name, line.birthday, line.status, line.city,
                           at.isValid() ? at.toMSecsSinceEpoch() : 0, origin.position});
    }
    v.traffic = net.traffic();
    for (const auto& [name, online] : m_shared.client().positionsOnline())
        v.positions.push_back({name, online});
    v.ended = m_ended;
    return v;
}

void NetViewPublisher::endNet() {
    m_ended = true;
    m_endedUnsent = true;
    m_due.stop();
    publish();
}

void NetViewPublisher::schedule() {
    if (!m_due.isActive())
        m_due.start();
}

void NetViewPublisher::publish() {
    share::ShareClient& client = m_shared.client();
    const share::ShareSeat& seat = client.seat();
    if (m_endedUnsent && client.publishAside(share::netEndedTopic(seat.net, seat.date), "1"))
        m_endedUnsent = false;
    if (!client.holdsWholeDay() || !client.status().connected)
        return; // sent on the next connect, and once the whole net is here
    share::NetView now = view();
    // The heading, from the position that started the list.
    if (share::headingPosition(client.log().messages()) == seat.position) {
        const QByteArray heading = share::encodeNetHeading(now, seat.position);
        if (heading != m_headingSent &&
            client.publishAside(share::netHeadingTopic(seat.net, seat.date), heading))
            m_headingSent = heading;
    } else {
        m_headingSent.clear(); // another's now: sent again should it come back here
    }
    if (now != m_shown) {
        m_shown = now;
        m_changedAtMs = m_clock.now().toMSecsSinceEpoch();
        m_unsent = true;
    }
    if (!m_unsent)
        return;
    now.updatedMs = m_changedAtMs;
    if (client.publishAside(share::netViewTopic(now.net, now.date), share::encodeNetView(now)))
        m_unsent = false;
}

} // namespace corvalen::app

#include "moc_net_view_publisher.cpp"
