// The callsign lookup on the unknown calls, and the login window from the Options menu and at
// start-up.
#include "lookup/lookup_session.h"
#include "lookup/ui/lookup_controller.h"
#include "lookup/ui/qrz_login_window.h"
#include "main_window.h"
#include "panels/main_panels.h"
#include "stations/entry_ui/member_panel.h"

namespace corvalen::app {

void MainWindow::buildLookup() {
    m_lookup = new lookup::LookupController(
        m_search->unknown, *m_entry,
        {m_ws->net(), m_s.settings, m_s.passwords, m_s.transfers, m_s.shell, m_s.prompts},
        lookup::LookupSession::kTimeLimit, this);
}

namespace {

// Calls are typed with Caps Lock on, which the load turns on; a password is typed as it is.
int execWithoutCapsLock(QDialog& window, platform::KeyboardLocks& keyboard) {
    const platform::CapsLockReleased released(&keyboard);
    return window.exec();
}

} // namespace

void MainWindow::changeLookupLogin() {
    lookup::QrzLoginWindow window(m_s.settings, m_s.passwords, m_s.prompts, this);
    window.offerAgain();
    execWithoutCapsLock(window, m_s.keyboard);
}

} // namespace corvalen::app
