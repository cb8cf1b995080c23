/*
 * Joins and leaves the net shared with other positions. join first leaves, then returns at once
 * when no broker is named. If the password store already knows the share password, the join is
 * finished before join returns; otherwise a fetch is started, and its callback joins only if
 * m_turn still matches. joinWithKeptPassword builds and starts the client, then wraps it in a
 * SharedNet with a NetViewPublisher and forwards their signals. leave bumps m_turn and deletes
 * both objects.
 */
#include "share_service.h"

#include "net_view_publisher.h"
#include "platform/event_log.h"
#include "settings/catalogue.h"
#include "shared_net.h"

namespace corvalen::app {

ShareService::ShareService(NetWorkspace& workspace, ShareServices services, QObject* parent)
    : QObject(parent), m_ws(workspace), m_s(std::move(services)) {}

ShareService::~ShareService() = default;

void ShareService::join() {
    // Leaving also bumps m_turn, so a password fetch still pending from an earlier join is
    // abandoned.
    leave();
    if (!sharesFromStart(m_s.settings, m_run))
        return;
    // Read during the start, so the load joins before today's net control is checked in; otherwise
    // the join goes on when the secret store has answered.
    if (m_s.passwords.known(settings::kSharePassword))
        return joinWithKeptPassword();
    const int turn = m_turn;
    // The callback goes on only if no join or leave came after this one and nothing is shared by
    // then.
    m_s.passwords.fetch({settings::kSharePassword}, this, [this, turn] {
        if (turn == m_turn && !m_shared)
            joinWithKeptPassword();
    });
}

void ShareService::joinWithKeptPassword() {
    const platform::Expected<std::optional<ShareSetup>> setup =
        shareSetupOf(m_s.settings, m_s.passwords.value(settings::kSharePassword), m_run);
    if (!setup) {
        qCWarning(lcShare).noquote() << "net not shared:" << setup.error();
        emit notShared(setup.error());
        return;
    }
    // An empty optional means no broker is named for this run or in the settings: nothing is
    // joined and nothing is reported.
    if (!setup->has_value())
        return;
    const ShareSetup& s = **setup;
    // Beside the session journal: what a crash leaves for the next start.
    const QString kept =
        m_s.folders.programFolder + QStringLiteral("share-%1-%2.kept").arg(s.address.net, s.position);
    // The seat asks the clock for today's date each time through the lambda, besides the date
    // taken here at the start.
    auto client = std::make_unique<share::ShareClient>(
        s.address.account, share::ShareSeat{s.address.net, m_s.clock.today(), s.position, kept,
                                            [this] { return m_s.clock.today(); }});
    // A client that does not start is destroyed with its unique_ptr on return, and m_shared stays
    // null.
    if (const platform::Result started = client->start(); !started) {
        qCWarning(lcShare).noquote() << "net not shared:" << started.error();
        emit notShared(started.error());
        return;
    }
    qCInfo(lcShare).noquote() << "sharing the net" << s.address.net << "on" << s.address.account.host << "as"
                              << s.position;
    m_shared = new SharedNet(m_ws, m_s.clock, std::move(client), this);
    // The publisher is a child of m_shared, so deleting m_shared in leave removes both.
    m_view = new NetViewPublisher(m_ws, *m_shared, m_s.clock, m_shared);
    connect(m_shared, &SharedNet::indicatorChanged, this, &ShareService::indicatorChanged);
    connect(m_shared, &SharedNet::notice, this, &ShareService::notice);
    connect(m_shared, &SharedNet::unknownCallLogged, this, &ShareService::unknownCallLogged);
    const share::ShareStatus& status = m_shared->client().status();
    // The current status is sent once here; later changes arrive only through the forwarded
    // signal.
    emit indicatorChanged(shareIndicatorText(status), status.problem);
    emit joined();
}

void ShareService::endNet() {
    if (m_view)
        m_view->endNet();
}

void ShareService::leave() {
    // Bumped even when nothing is shared, so a join waiting for its password is dropped.
    ++m_turn;
    if (!m_shared)
        return;
    delete m_shared; // says goodbye to the broker
    m_shared = nullptr;
    // Only cleared, not deleted: it went with its parent m_shared.
    m_view = nullptr;
    emit left();
    emit indicatorChanged(QString(), QString());
    qCInfo(lcShare) << "left the shared net";
}

} // namespace corvalen::app

#include "moc_share_service.cpp"
