// The File menu's session commands and the end of the net.
#include "main_window.h"
#include "print_font.h"
#include "program_values.h"
#include "session/ui/session_view.h"
#include "session/ui/status_line.h"
#include "settings/catalogue.h"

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
    QMenu* print = file->addMenu(QStringLiteral("Pri&nt")); // "P" is PrintDatabase's
    print->setObjectName(QStringLiteral("mnuFilePrint"));
    connect(addNamedAction(print, "&Session", "mnuFilePrintSession"), &QAction::triggered, this,
            [this] { m_sessionPrint->printSession(sessionPrintout()); });
    connect(addNamedAction(file, "&Display Database", "mnuFileDisplayDatabase"), &QAction::triggered, this,
            [this] { m_databaseCommands->displayDatabase(); });
    connect(addNamedAction(file, "&PrintDatabase", "mnuFilePrintDatabase"), &QAction::triggered, this,
            [this] { m_databaseCommands->printDatabase(); });
    // For operators without a printer: the same pages, into a file.
    QMenu* pdf = file->addMenu(QStringLiteral("&Export to PDF"));
    pdf->setObjectName(QStringLiteral("mnuFileExportPdf"));
    connect(addNamedAction(pdf, "&Session", "mnuFileExportPdfSession"), &QAction::triggered, this, [this] {
        (void)m_sessionPrint->exportSessionPdf(sessionPrintout(), m_sessionCommands->sessionFileName());
    });
    connect(addNamedAction(pdf, "&Database", "mnuFileExportPdfDatabase"), &QAction::triggered, this,
            [this] { (void)m_databaseCommands->exportDatabasePdf(); });
    file->addSeparator();
    connect(addNamedAction(file, "E&xit", "mnuFileExit"), &QAction::triggered, this, &MainWindow::endTheNet);
}

QFont MainWindow::printFont() const {
    return storedPrintFont(m_s.settings);
}

session::SessionPrintout MainWindow::sessionPrintout() const {
    return {m_net.lines(), m_net.lineCount(), m_net.traffic(), m_sessionCommands->sessionDate(),
            m_s.clock.today()};
}

void MainWindow::saveSession(bool askForFile) {
    // A failure was shown by the command; a cancel is silent.
    if ((askForFile ? m_sessionCommands->saveAs() : m_sessionCommands->save()) == SaveOutcome::Saved)
        forgetJournalOnceSaved();
    m_w.callBox->setFocus();
}

void MainWindow::forgetJournalOnceSaved() {
    if (m_net.sessionChanged())
        return;
    if (const platform::Result removed = m_journal.remove(); !removed) {
        // Harmless for now: the next start offers a session that is saved anyway.
        m_w.status->setText(kCrLf + QStringLiteral("SESSION JOURNAL NOT REMOVED: ") + removed.error());
        m_w.status->show();
    }
}

void MainWindow::offerToRestoreSession() {
    if (m_journal.exists()) {
        const platform::Answer a =
            m_s.prompts.ask({QStringLiteral("SESSION NOT ENDED"),
                             QStringLiteral("THE LAST SESSION DID NOT END NORMALLY. RESTORE ITS CHECK-INS?"),
                             platform::Buttons::YesNo, platform::Answer::Yes, platform::Icon::Question});
        session::JournalReplay replay;
        if (a == platform::Answer::Yes)
            replay = session::SessionJournal::replayFile(m_journal.path());
        // Started afresh either way: the restored session becomes its first record.
        if (const platform::Result removed = m_journal.remove(); !removed) {
            m_w.status->setText(kCrLf + QStringLiteral("SESSION JOURNAL NOT REMOVED: ") + removed.error());
            m_w.status->show();
        }
        if (a == platform::Answer::Yes) {
            // The database may have changed since (a download at start-up): each line's station is
            // looked up again by its call.
            session::SessionState restored = replay.session;
            for (session::CheckInLine& line : restored.lines)
                line.slot = m_table.find(line.call);
            m_net.setChangeListener([this](const session::SessionChange& c) { keepSessionInJournal(c); });
            m_net.replaceSession(restored);
            session::showSession(m_w, m_net);
            if (replay.damaged) {
                m_w.status->setText(kCrLf + QStringLiteral("SESSION RESTORED UP TO DAMAGE: ") +
                                    replay.damage);
                m_w.status->show();
                m_net.keepStatusForNextCheckIn();
            }
            return;
        }
    }
    m_net.setChangeListener([this](const session::SessionChange& c) { keepSessionInJournal(c); });
}

void MainWindow::keepSessionInJournal(const session::SessionChange& change) {
    const platform::Result kept = m_journal.record(change, m_net.session());
    if (kept)
        return;
    // Told once the change itself has been shown, so the check-in's own status does not hide it.
    QMetaObject::invokeMethod(
        this,
        [this, reason = kept.error()] {
            m_w.status->setText(kCrLf + QStringLiteral("SESSION JOURNAL NOT WRITTEN: ") + reason);
            m_w.status->show();
        },
        Qt::QueuedConnection);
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
        forgetJournalOnceSaved();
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
    const session::CheckInLine& first = m_net.lines().front();
    const QString& call = first.call;
    if (call == m_net.netControl().call.trimmed())
        return;
    const QString name = first.name + QLatin1Char(' ');
    m_net.setNetControl({name.trimmed(), call});
    m_info.netControlHeading->setText(QStringLiteral("ALT NET CONTROL"));
    m_info.netControl->setText(name + QLatin1Char(' ') + call);
}

void MainWindow::endTheNet() {
    if (!m_sessionCommands->endOfNet()) {
        m_w.callBox->setFocus();
        return;
    }
    // The net ended in order: nothing is left to restore. A journal that cannot be removed only
    // brings the question at the next start.
    (void)m_journal.remove();
    close();
}

} // namespace corvalen::app
