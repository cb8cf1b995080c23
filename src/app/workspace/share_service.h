#pragma once

#include "app/workspace/net_workspace.h"
#include "app/workspace/share_setup.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "settings/passwords.h"

#include <QObject>
#include <QStringList>

namespace corvalen::app {

class SharedNet;
class NetViewPublisher;

struct ShareServices {
    platform::Folders folders; // the program folder keeps what a crash leaves of the share
    platform::SettingsStore& settings;
    settings::Passwords& passwords;
    const platform::Clock& clock;
};

// Joining and leaving the net shared with the other logging positions: whether this position
// shares it (this run's command line, else the "Share" settings), the client on the broker, and
// the shared net over the workspace while it lasts. The shared net's indicator, notices and
// unknown calls come out through this service's signals, so its listeners stay wired across joins.
class ShareService : public QObject {
    Q_OBJECT
public:
    ShareService(NetWorkspace& workspace, ShareServices services, QObject* parent = nullptr);
    ~ShareService() override;

    // This run's --share and --position; cleared once File > Share Net stores its settings.
    void setOverride(ShareOverride run) { m_run = std::move(run); }

    // Leaves the shared net, if any, and joins again as this run and the settings say; not at
    // all when they name no broker. With the password known the join is done on return;
    // otherwise it goes on when the secret store has answered, unless another join or a leave
    // came first.
    void join();
    void leave();

    // The shared net while this position shares it; null otherwise.
    SharedNet* sharedNet() const { return m_shared; }
    // The net's view kept on the broker for the page, while the net is shared; null otherwise.
    NetViewPublisher* netView() const { return m_view; }
    // "73": the net's view says the net is over (nothing when the net is not shared).
    void endNet();

signals:
    void joined();
    void left();
    // Why the net is not shared (a setting that cannot be used, a client that did not start).
    void notShared(const QString& why);
    // The indicator's text and the broker's last problem; both "" once the net is left.
    void indicatorChanged(const QString& text, const QString& problem);
    void notice(const QString& text);
    void unknownCallLogged(const QString& call, const QStringList& suggestions);

private:
    void joinWithKeptPassword();

    NetWorkspace& m_ws;
    ShareServices m_s;
    ShareOverride m_run;
    SharedNet* m_shared = nullptr;      // a child of the service while the net is shared
    NetViewPublisher* m_view = nullptr; // a child of m_shared
    int m_turn = 0;                     // a join waiting for its password goes only if no other came since
};

} // namespace corvalen::app
