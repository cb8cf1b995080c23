#pragma once

#include "app/workspace/shared_net.h"
#include "share/net_view.h"

#include <QObject>
#include <QTimer>

namespace corvalen::app {

// The net's view (share/net_view.h) made from what this position's window shows: the net's
// heading, the list as merged (each line with the position that logged it), the traffic count and
// the positions online. Kept current on the broker, retained, a moment after each change (one
// message for a run of changes), and sent again on every connect. Nothing is sent while the
// position does not hold the whole net of the day: a part of the net is no view of it.
class NetViewPublisher : public QObject {
    Q_OBJECT
public:
    // How long after a change the view goes out: the changes of one moment (a check-in here, the
    // merge of another position's) make one message.
    static constexpr int kDelayMs = 120;

    NetViewPublisher(NetWorkspace& workspace, SharedNet& shared, const platform::Clock& clock,
                     QObject* parent = nullptr);

    // The view as it stands now.
    share::NetView view() const;
    // "73": the view says the net is over, and so does the net's ended flag (share/net_view.h),
    // sent at once (or on the next connect).
    void endNet();

private:
    void schedule();
    void publish();

    NetWorkspace& m_ws;
    SharedNet& m_shared;
    const platform::Clock& m_clock;
    QTimer m_due;
    bool m_ended = false;
    bool m_endedUnsent = false; // the ended flag, not yet handed to the broker
    QByteArray m_headingSent;   // the heading as last handed to the broker from here
    share::NetView m_shown;     // as last made, its time aside
    qint64 m_changedAtMs = 0;   // when that changed
    bool m_unsent = true;       // the broker may not have it
    bool m_wasConnected = false;
};

} // namespace corvalen::app
