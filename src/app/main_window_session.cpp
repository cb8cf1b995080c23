// The File menu's session commands and the end of the net.
#include "main_window.h"
#include "panels/main_panels.h"
#include "platform/text_codec.h"
#include "program_values.h"
#include "session/session_printout.h"
#include "session/ui/status_presenter.h"

#include <QLineEdit>

namespace corvalen::app {

QFont MainWindow::printFont() const {
    return m_s.printers.font();
}

session::SessionPrintout MainWindow::sessionPrintout() const {
    const session::RunningNet& net = m_ws->net();
    return {net.lines(), net.lineCount(), net.traffic(), m_ws->sessionCommands().sessionDate(),
            m_s.clock.today()};
}

void MainWindow::saveSession(bool askForFile) {
    // A failure was shown by the command; a cancel is silent.
    if (m_ws->saveSession(askForFile) == SaveOutcome::Saved)
        keepNetInHistory();
    m_checkInPanel->callBox->setFocus();
}

void MainWindow::openSession() {
    const OpenOutcome opened = m_ws->openSession();
    switch (opened.kind) {
    case OpenOutcome::Kind::Cancelled:
        break;
    case OpenOutcome::Kind::Refused:
        m_status->say(platform::kCrLf + QStringLiteral("SESSION NOT OPENED: ") + opened.reason);
        break;
    case OpenOutcome::Kind::Opened:
        m_status->setText(QString()); // an earlier refusal is no longer true
        setWindowTitle(captionWithSessionDate(mainWindowCaption(m_s.clock.today(), m_s.dbDate),
                                              m_ws->sessionCommands().sessionDate()));
        break;
    }
    m_checkInPanel->callBox->setFocus();
}

void MainWindow::endTheNet() {
    if (!m_ws->endTheNet()) {
        m_checkInPanel->callBox->setFocus();
        return;
    }
    keepNetInHistory();
    close();
}

} // namespace corvalen::app
