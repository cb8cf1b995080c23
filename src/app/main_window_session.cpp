// The File menu's session commands and the end of the net.
#include "main_window.h"
#include "program_values.h"
#include "session/ui/session_view.h"
#include "session/ui/status_line.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace corvalen::app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QAction* addNamedAction(QMenu* menu, const char* caption, const char* objectName) {
    QAction* a = menu->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(objectName));
    return a;
}

} // namespace

void MainWindow::buildFileMenu(QMenu* file) {
    connect(addNamedAction(file, "&Open", "mnuFileOpen"), &QAction::triggered, this,
            &MainWindow::openSession);
    connect(addNamedAction(file, "&Save", "mnuFileSave"), &QAction::triggered, this,
            [this] { saveSession(false); });
    connect(addNamedAction(file, "Save &As", "mnuFileSaveAs"), &QAction::triggered, this,
            [this] { saveSession(true); });
    file->addSeparator();
    connect(addNamedAction(file, "E&xit", "mnuFileExit"), &QAction::triggered, this, &MainWindow::endTheNet);
}

void MainWindow::saveSession(bool askForFile) {
    const SaveOutcome saved = askForFile ? m_sessionCommands->saveAs() : m_sessionCommands->save();
    (void)saved; // a failure was shown by the command; a cancel is silent
    m_w.callBox->setFocus();
}

void MainWindow::openSession() {
    const OpenOutcome opened = m_sessionCommands->open();
    switch (opened.kind) {
    case OpenOutcome::Kind::Cancelled:
        break;
    case OpenOutcome::Kind::Refused:
        m_w.status->setText(kCrLf + QStringLiteral("SESSION NOT OPENED: ") + opened.reason);
        m_w.status->show();
        break;
    case OpenOutcome::Kind::Opened:
        showOpenedSession();
        break;
    }
    m_w.callBox->setFocus();
}

void MainWindow::showOpenedSession() {
    session::showSession(m_w, m_net);
    setWindowTitle(captionWithSessionDate(windowTitle(), m_sessionCommands->sessionDate()));
    if (m_net.lineCount() == 0)
        return;
    // The session's first station ran that net: when it is not today's net control, the window
    // names it as the alternate.
    const QString first = m_net.lines().first().trimmed();
    const QString call = first.section(QLatin1Char(' '), 0, 0);
    if (call == m_net.netControl().call.trimmed())
        return;
    const QString name = first.section(QLatin1Char(' '), 1, 1) + QLatin1Char(' ');
    m_net.setNetControl({name.trimmed(), call});
    m_info.netControlHeading->setText(QStringLiteral("ALT NET CONTROL"));
    m_info.netControl->setText(name + QLatin1Char(' ') + call);
}

void MainWindow::endTheNet() {
    if (!m_sessionCommands->endOfNet()) {
        m_w.callBox->setFocus();
        return;
    }
    close();
}

} // namespace corvalen::app
