// What Save and Delete do to the station file, the table and the check-in list.
#include "member_panel.h"
#include "session/net_control_notice.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_line.h"
#include "session/ui/top_anchored_list.h"
#include "station_entry_controller.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace corvalen::stations {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isNetControl(const QString& status) {
    return session::netControlDayOf(status) != session::NetControlDay::None;
}

} // namespace

void StationEntryController::saveAdd() {
    using Kind = AddOutcome::Kind;
    const AddOutcome out = m_s.editor.add(m_panel->call->text(), typedFields(), m_s.clock.today());
    switch (out.kind) {
    case Kind::WriteFailed:
        // The panel stays open with what was typed, so nothing has to be typed again.
        tellWriteFailure(out.call + QStringLiteral(" NOT SAVED - DATABASE NOT UPDATED"), out.error);
        return;
    case Kind::InvalidCall:
        setStatus(kCrLf + out.call + QStringLiteral("  INVALID CALL"));
        m_w.callBox->clear();
        ding();
        break;
    case Kind::DatabaseFull:
        setStatus(kCrLf + QStringLiteral("DATABASE FULL"));
        ding();
        break;
    case Kind::AlreadyExists:
        setStatus(kCrLf + QStringLiteral("CALL ALREADY EXISTS"));
        ding();
        break;
    case Kind::Inserted:
    case Kind::Added:
        setStatus(kCrLf + out.call +
                  (out.kind == Kind::Added ? QStringLiteral(" ADDED") : QStringLiteral(" INSERTED")));
        m_members->setText(QString::number(m_s.table.memberCount()));
        break;
    }
    m_panel->call->setEnabled(true);
    m_callFilled = false;
    closePanel();
    checkInAfterAdd(out);
}

// The call of an add is checked in at once: a new station, or one that was already there. A call
// that is no call, or one the full database could not take, would only be refused again.
void StationEntryController::checkInAfterAdd(const AddOutcome& out) {
    const bool wanted = m_checkInAfterSave && !(m_w.disableAutoInsert && m_w.disableAutoInsert->isChecked());
    m_checkInAfterSave = false;
    m_panel->call->clear();
    using Kind = AddOutcome::Kind;
    if (!wanted || out.kind == Kind::InvalidCall || out.kind == Kind::DatabaseFull)
        return;
    const bool justWritten = out.kind == Kind::Added || out.kind == Kind::Inserted;
    // A new station's record already holds today's date; an existing one's is written by the check-in.
    m_s.net.setAutoInsert(justWritten ? session::AutoInsert::AfterSave : session::AutoInsert::None);
    m_s.net.keepStatusForNextCheckIn(); // the save's message stays on the status line
    m_w.callBox->setText(out.call);
    m_s.checkIn.checkInTypedCall();
}

void StationEntryController::saveEdit() {
    const EditOutcome out = m_s.editor.edit(m_slot, m_call, typedFields());
    if (out.kind == EditOutcome::Kind::NotFound) {
        m_w.status->setText(kCrLf + QStringLiteral("ERROR! RECORD NOT FOUND!"));
        m_w.status->show();
        return;
    }
    if (out.kind == EditOutcome::Kind::WriteFailed) {
        tellWriteFailure(m_call + QStringLiteral(" NOT SAVED - DATABASE NOT UPDATED"), out.error);
        return;
    }
    // The line is rewritten only while it still shows this station (a new net control may have
    // started the list afresh since the panel opened).
    if (m_s.net.slotAtLine(m_line) == m_slot) {
        // The line keeps the time it was logged at; only the station's fields change.
        const session::CheckInLine was = m_s.net.line(m_line);
        showLine(session::checkInLineOf(m_s.table.slot(m_slot), m_slot, was.loggedAt));
    }
    setStatus(kCrLf + QStringLiteral("RECORD UPDATED"));
    closePanel();
}

void StationEntryController::saveChangeCall() {
    using Kind = ChangeCallOutcome::Kind;
    const ChangeCallOutcome out = m_s.editor.changeCall(m_slot, m_call, m_panel->newCall->text());
    switch (out.kind) {
    case Kind::InvalidCall:
        setStatus(kCrLf + out.newCall + QStringLiteral("  INVALID CALL"));
        ding();
        m_panel->newCall->clear();
        m_panel->newCall->setFocus();
        return;
    case Kind::AlreadyExists:
        setStatus(kCrLf + QStringLiteral("CALL ALREADY EXISTS"));
        ding();
        m_panel->newCall->clear();
        m_panel->newCall->setFocus();
        return;
    case Kind::NotFound:
        m_w.status->setText(kCrLf + QStringLiteral("ERROR! RECORD NOT FOUND!"));
        m_w.status->show();
        return;
    case Kind::WriteFailed:
        tellWriteFailure(out.newCall + QStringLiteral(" NOT SAVED - DATABASE NOT UPDATED"), out.error);
        return;
    case Kind::Changed:
        break;
    }
    renameLine(out.newCall);
    setStatus(kCrLf + m_call + QStringLiteral(" CHANGED TO ") + out.newCall);
    m_panel->setRulesActive(false);
    m_panel->showNewCall(false);
    m_panel->showDetails(true);
    m_panel->callCaption->setText(QStringLiteral("CALL"));
    m_panel->call->setEnabled(true);
    m_panel->call->clear();
    m_panel->newCall->clear();
    closePanel();
}

void StationEntryController::showLine(const session::CheckInLine& line) {
    if (!m_s.net.changeLine(m_line, line))
        return;
    if (QListWidgetItem* item = m_w.stationList->item(m_line - 1))
        item->setText(session::lineText(line));
}

void StationEntryController::renameLine(const QString& newCall) {
    if (m_line < 1 || m_s.net.slotAtLine(m_line) != m_slot)
        return;
    showLine(session::withCall(m_s.net.line(m_line), newCall));
}

void StationEntryController::deleteSelectedLine() {
    m_menus.add->setEnabled(true);
    const int line = m_selectedLine;
    if (line == 0 || line > m_s.net.lineCount())
        return;
    const session::CheckInLine selected = m_s.net.line(line);
    const QString& call = selected.call;
    const QString& name = selected.name;
    const platform::Answer answer = m_s.prompts.ask(
        {QStringLiteral("DELETE RECORD"),
         QStringLiteral("DELETE ") + call + QLatin1Char(' ') + name + QStringLiteral(" FROM THE DATABASE?"),
         platform::Buttons::YesNoCancel, platform::Answer::Cancel, platform::Icon::Question});
    if (answer == platform::Answer::Cancel)
        return;
    if (answer == platform::Answer::Yes) {
        const DeleteOutcome out = m_s.editor.remove(call, isNetControl);
        switch (out.kind) {
        case DeleteOutcome::Kind::NetControl: {
            QPalette p = m_w.status->palette();
            p.setColor(m_w.status->foregroundRole(), QColor(255, 0, 0));
            m_w.status->setPalette(p);
            // The status line says why, not what the last command before this one did.
            m_w.status->setText(kCrLf + QStringLiteral("CANNOT DELETE NET CONTROL"));
            m_w.status->show();
            m_s.prompts.ask({QString(), QStringLiteral("CANNOT DELETE NET CONTROL"), platform::Buttons::Ok,
                             platform::Answer::Ok, platform::Icon::None});
            QFont bold = m_w.status->font();
            bold.setBold(true);
            m_w.status->setFont(bold);
            return;
        }
        case DeleteOutcome::Kind::WriteFailed:
            tellWriteFailure(call + QStringLiteral(" NOT DELETED - DATABASE NOT UPDATED"), out.error);
            return;
        case DeleteOutcome::Kind::Deleted:
            setStatus(kCrLf + QStringLiteral("RECORD DELETED"));
            m_members->setText(QString::number(m_s.table.memberCount()));
            break;
        case DeleteOutcome::Kind::NotFound:
            break; // not in the database: the line still leaves the session
        }
    }
    takeLineOutOfSession(line);
}

void StationEntryController::takeLineOutOfSession(int line) {
    m_w.picture->hide();
    // The net restores the station's previous check-in date, when the line still is its station.
    const platform::Result restored = m_s.net.takeBackLine(line, m_s.table, m_s.file);
    delete m_w.stationList->takeItem(line - 1);
    m_w.stationList->clearSelection();
    m_w.checkInCount->setText(QString::number(m_s.net.lineCount()));
    if (!restored)
        setStatus(kCrLf + QStringLiteral("CHECK IN DATE NOT RESTORED - DATABASE NOT UPDATED"));
}

} // namespace corvalen::stations
