// The roster window and the hand-over of the net, and the identification reminder's timer.
#include "main_window.h"
#include "panels/main_panels.h"
#include "platform/text_codec.h"
#include "roster/ui/roster_window.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_presenter.h"
#include "settings/catalogue.h"

#include <QLineEdit>
#include <QTimer>

namespace corvalen::app {

// The timer runs only when the net control's call passes roster::hasCall and equals the user's
// call after trimming, ignoring case: "w1abc " against "W1ABC" starts it. Any other case stops it,
// so calling this again after a hand-over turns the reminder on or off to match.
void MainWindow::armIdentificationTimer() {
    const QString userCall = settings::read(m_s.settings, settings::kUserCall).trimmed();
    const QString call = m_ws->net().netControl().call.trimmed();
    if (roster::hasCall(call) && call.compare(userCall, Qt::CaseInsensitive) == 0)
        m_identificationTimer->start();
    else
        m_identificationTimer->stop();
}

void MainWindow::openRosterWindow(bool fromMenu) {
    // A second request while the window is open only brings it forward; the new request's fromMenu
    // is not used.
    if (m_roster) { // already open (CHANGE shows it without waiting)
        m_roster->raise();
        m_roster->activateWindow();
        return;
    }
    // The date is taken once, when the window opens.
    roster::RosterWindowServices services{m_s.settings,
                                          m_s.transfers,
                                          m_s.sound,
                                          m_s.serverBaseUrl,
                                          m_s.folders.transferFolder,
                                          m_s.folders.dingSound(),
                                          m_s.clock.today()};
    const session::NetRole& manager = m_ws->net().manager();
    // The window starts from the net's current manager; edits come back through managerChanged to
    // the workspace.
    m_roster = new roster::RosterWindow(services, {manager.name, manager.call}, this);
    m_roster->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_roster, &roster::RosterWindow::managerChanged, m_ws, &NetWorkspace::setManager);
    connect(m_roster, &roster::RosterWindow::netControlChosen, this, &MainWindow::takeTheNet);
    connect(m_roster, &roster::RosterWindow::storeFailed, this, [this](const QString& reason) {
        m_status->say(platform::kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + reason);
    });
    // fromMenu is captured here, so the focus rule follows the way this window was opened.
    connect(m_roster, &QDialog::finished, this, [this, fromMenu] {
        activateWindow(); // the menus' access keys work again at once
        if (!fromMenu)
            m_checkInPanel->callBox->setFocus();
    });
    // From the menu the call blocks until the roster closes; otherwise it returns at once and the
    // net goes on beside the roster.
    if (fromMenu)
        m_roster->exec();
    else
        m_roster->show();
}

// An empty result from the hand-over leaves the window as it is; otherwise the picture is hidden
// and the first check-in outcome is shown.
void MainWindow::takeTheNet(const roster::NetControlChoice& choice) {
    const std::optional<session::CheckInOutcome> first = m_ws->handOverTheNet(choice);
    if (!first)
        return;
    m_picture->hide();
    m_checkIn->showOutcome(*first);
}

} // namespace corvalen::app
