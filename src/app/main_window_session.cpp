// The File menu's session commands, the typing aids of the call box and the end of the net.
#include "main_window.h"
#include "panels/main_panels.h"
#include "platform/text_codec.h"
#include "program_values.h"
#include "session/session_printout.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_presenter.h"
#include "session/ui/type_ahead_list.h"
#include "workspace/history_service.h"
#include "workspace/share_service.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace corvalen::app {

namespace {

// The call box leaves Ctrl+Z to the window: there it takes back a check-in, which is what the
// operator means; a call is short enough to be typed again.
class UndoLeftToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Z)) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MainWindow::buildTypingAids() {
    new session::TypeAheadList(
        {m_checkInPanel->callBox, m_checkInPanel}, m_typeAhead, m_ws->table(),
        [this](const QString& call) { m_checkIn->checkIn(call); }, this);

    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    undo->setObjectName(QStringLiteral("keyUndoCheckIn"));
    connect(undo, &QShortcut::activated, this, &MainWindow::takeBackLastCheckIn);
    m_checkInPanel->callBox->installEventFilter(new UndoLeftToWindow(m_checkInPanel->callBox));
}

void MainWindow::takeBackLastCheckIn() {
    const std::optional<session::CheckInTakenBack> taken = m_ws->lineEdits().takeBackLastCheckIn();
    if (!taken) {
        m_status->say(platform::kCrLf + QStringLiteral("NOTHING TO TAKE BACK"));
    } else {
        m_picture->hide(); // it may show the station taken back
        m_status->say(platform::kCrLf + taken->call + QStringLiteral(" TAKEN BACK") +
                      (taken->dateRestored ? QString() : QStringLiteral(" - DATABASE NOT UPDATED")));
    }
    m_checkInPanel->callBox->setFocus();
}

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
        m_history->keepNet();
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
    if (m_sharing)
        m_sharing->endNet(); // the page the members follow says so
    // The window closes once the net is in the history, or set aside for it: another program may
    // hold the history a moment. Nothing more is typed into the net meanwhile.
    setEnabled(false);
    m_history->keepNet([this] { close(); });
}

} // namespace corvalen::app
