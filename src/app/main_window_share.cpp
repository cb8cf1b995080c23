// The net shared with the other logging positions as the window shows it: File > Share Net, the
// indicator beside the counts, the notices and the lines' tooltips.
#include "main_window.h"
#include "panels/main_panels.h"
#include "platform/text_codec.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/checkin_list_model.h"
#include "session/ui/status_presenter.h"
#include "settings/catalogue.h"
#include "share_net_dialog.h"
#include "workspace/share_service.h"
#include "workspace/shared_net.h"

namespace corvalen::app {

using platform::kCrLf;

namespace {

// A line with no logging position gets no tooltip; otherwise the time is shown in local time, as
// in "LOGGED BY <position> AT 14:05:09".
QString toolTipOf(const LineOrigin& origin) {
    if (origin.position.isEmpty())
        return {};
    return QStringLiteral("LOGGED BY %1 AT %2")
        .arg(origin.position, origin.loggedAt.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace

// Creates the share service over the workspace and wires its indicator, notices and unknown calls
// to the panels. Joining installs a tooltip provider for the lines and leaving removes it by
// passing an empty function.
void MainWindow::buildSharing() {
    m_sharing = new ShareService(*m_ws, {m_s.folders, m_s.settings, m_s.passwords, m_s.clock}, this);
    connect(m_sharing, &ShareService::indicatorChanged, m_figures, &NetFiguresPanel::showShare);
    connect(m_sharing, &ShareService::notice, m_status, &session::StatusPresenter::say);
    connect(m_sharing, &ShareService::unknownCallLogged, m_checkIn,
            &session::CheckInController::listUnknownCall);
    connect(m_sharing, &ShareService::notShared, this, &MainWindow::tellNotShared);
    connect(m_sharing, &ShareService::joined, this, [this] {
        // The shared net is looked up on each call, so the provider yields an empty tooltip if
        // sharing has already gone before `left` arrives.
        m_lines->setToolTips([this](int line) {
            const SharedNet* shared = m_sharing->sharedNet();
            return shared ? toolTipOf(shared->originOf(line)) : QString();
        });
    });
    connect(m_sharing, &ShareService::left, this, [this] { m_lines->setToolTips({}); });
}

// The override passed here is cleared once settings are chosen in the dialog.
void MainWindow::setShareOverride(ShareOverride run) {
    m_sharing->setOverride(std::move(run));
}

SharedNet* MainWindow::sharedNet() const {
    return m_sharing->sharedNet();
}

// Until the load is done, the text is queued in m_loadNotices instead of going to the status line.
void MainWindow::tellNotShared(const QString& why) {
    const QString text = kCrLf + QStringLiteral("NET NOT SHARED: ") + why;
    if (m_loaded)
        m_status->say(text);
    else
        m_loadNotices.append(text);
}

// When the share password is not yet known, it is fetched first and the dialog opens from the
// callback.
void MainWindow::openShareNetDialog() {
    // The kept password is in the dialog (hidden), to be kept again as it is: read first.
    if (m_s.passwords.known(settings::kSharePassword))
        return showShareNetDialog();
    m_s.passwords.fetch({settings::kSharePassword}, this, [this] { showShareNetDialog(); });
}

void MainWindow::showShareNetDialog() {
    // The dialog gets the stored share settings and whether a shared net is currently joined.
    auto* dialog =
        new ShareNetDialog(readShareSettings(m_s.settings, m_s.passwords), sharedNet() != nullptr, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // Leaving stores nothing.
        if (dialog->choice() == ShareNetDialog::Choice::Leave) {
            m_sharing->leave();
            return;
        }
        // The password's own storage is reported through this callback, apart from the other
        // settings.
        const auto passwordKept = [this](const platform::Result& kept) {
            if (!kept)
                m_status->say(kCrLf + QStringLiteral("SHARE PASSWORD NOT SAVED: ") + kept.error());
        };
        // When the settings fail to store, the net is not joined.
        if (const platform::Result stored =
                storeShareSettings(m_s.settings, m_s.passwords, dialog->values(), this, passwordKept);
            !stored) {
            m_status->say(kCrLf + QStringLiteral("SHARE SETTINGS NOT SAVED: ") + stored.error());
            return;
        }
        m_sharing->setOverride({}); // the settings just chosen win over this run's command line
        m_sharing->join();
    });
    // open() returns at once; the dialog deletes itself on close and its choice is acted on from
    // `accepted`.
    dialog->open();
}

} // namespace corvalen::app
