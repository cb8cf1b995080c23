// The net shared with the other logging positions: joining and leaving it, File > Share Net, the
// indicator beside the counts and the lines' tooltips.
#include "main_window.h"
#include "panels/main_panels.h"
#include "platform/event_log.h"
#include "platform/text_codec.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/checkin_list_model.h"
#include "session/ui/status_presenter.h"
#include "settings/catalogue.h"
#include "share_net_dialog.h"
#include "workspace/shared_net.h"

namespace corvalen::app {

using platform::kCrLf;

namespace {

QString toolTipOf(const LineOrigin& origin) {
    if (origin.position.isEmpty())
        return {};
    return QStringLiteral("LOGGED BY %1 AT %2")
        .arg(origin.position, origin.loggedAt.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace

void MainWindow::joinSharedNet() {
    leaveSharedNet();
    if (!sharesFromStart(m_s.settings, m_shareRun))
        return;
    // Read during the start, so the load joins before today's net control is checked in; otherwise
    // the join goes on when the secret store has answered.
    if (m_s.passwords.known(settings::kSharePassword))
        return joinWithKeptPassword();
    const int turn = m_shareTurn;
    m_s.passwords.fetch({settings::kSharePassword}, this, [this, turn] {
        if (turn == m_shareTurn && !m_shared)
            joinWithKeptPassword();
    });
}

void MainWindow::joinWithKeptPassword() {
    const platform::Expected<std::optional<ShareSetup>> setup =
        shareSetupOf(m_s.settings, m_s.passwords.value(settings::kSharePassword), m_shareRun);
    if (!setup) {
        qCWarning(lcShare).noquote() << "net not shared:" << setup.error();
        tellNotShared(setup.error());
        return;
    }
    if (!setup->has_value())
        return;
    const ShareSetup& s = **setup;
    // Beside the session journal: what a crash leaves for the next start.
    const QString kept =
        m_s.folders.programFolder + QStringLiteral("share-%1-%2.kept").arg(s.address.net, s.position);
    auto client = std::make_unique<share::ShareClient>(
        s.address.account, share::ShareSeat{s.address.net, m_s.clock.today(), s.position, kept});
    if (const platform::Result started = client->start(); !started) {
        qCWarning(lcShare).noquote() << "net not shared:" << started.error();
        tellNotShared(started.error());
        return;
    }
    qCInfo(lcShare).noquote() << "sharing the net" << s.address.net << "on" << s.address.account.host << "as"
                              << s.position;
    m_shared = new SharedNet(*m_ws, m_s.clock, std::move(client), this);
    connect(m_shared, &SharedNet::indicatorChanged, m_figures, &NetFiguresPanel::showShare);
    connect(m_shared, &SharedNet::notice, m_status, &session::StatusPresenter::say);
    connect(m_shared, &SharedNet::unknownCallLogged, m_checkIn, &session::CheckInController::listUnknownCall);
    const share::ShareStatus& status = m_shared->client().status();
    m_figures->showShare(shareIndicatorText(status), status.problem);
    m_lines->setToolTips(
        [this](int line) { return m_shared ? toolTipOf(m_shared->originOf(line)) : QString(); });
}

void MainWindow::tellNotShared(const QString& why) {
    const QString text = kCrLf + QStringLiteral("NET NOT SHARED: ") + why;
    if (m_loaded)
        m_status->say(text);
    else
        m_loadNotices.append(text);
}

void MainWindow::leaveSharedNet() {
    ++m_shareTurn;
    if (!m_shared)
        return;
    delete m_shared; // says goodbye to the broker
    m_shared = nullptr;
    m_lines->setToolTips({});
    m_figures->showShare(QString(), QString());
    qCInfo(lcShare) << "left the shared net";
}

void MainWindow::openShareNetDialog() {
    // The kept password is in the dialog (hidden), to be kept again as it is: read first.
    if (m_s.passwords.known(settings::kSharePassword))
        return showShareNetDialog();
    m_s.passwords.fetch({settings::kSharePassword}, this, [this] { showShareNetDialog(); });
}

void MainWindow::showShareNetDialog() {
    auto* dialog =
        new ShareNetDialog(readShareSettings(m_s.settings, m_s.passwords), m_shared != nullptr, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (dialog->choice() == ShareNetDialog::Choice::Leave) {
            leaveSharedNet();
            return;
        }
        const auto passwordKept = [this](const platform::Result& kept) {
            if (!kept)
                m_status->say(kCrLf + QStringLiteral("SHARE PASSWORD NOT SAVED: ") + kept.error());
        };
        if (const platform::Result stored =
                storeShareSettings(m_s.settings, m_s.passwords, dialog->values(), this, passwordKept);
            !stored) {
            m_status->say(kCrLf + QStringLiteral("SHARE SETTINGS NOT SAVED: ") + stored.error());
            return;
        }
        m_shareRun = {}; // the settings just chosen win over this run's command line
        joinSharedNet();
    });
    dialog->open();
}

} // namespace corvalen::app
