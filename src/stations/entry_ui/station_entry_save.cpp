// What Save and Delete do to the station file, the table and the check-in list.
#include "member_panel.h"
#include "platform/text_codec.h"
#include "session/net_control_notice.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_line.h"
#include "session/ui/status_presenter.h"
#include "session/ui/top_anchored_list.h"
#include "station_entry_controller.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace corvalen::stations {

using platform::kCrLf;

void StationEntryController::saveAdd() {
    using Kind = AddOutcome::Kind;
    const AddOutcome out = m_s.editor.add(m_panel->call->text(), typedFields(), m_s.clock.today());
    switch (out.kind) {
    case Kind::WriteFailed:
        // The panel stays open with what was typed, so nothing has to be typed again.
        tellWriteFailure(out.call + QStringLiteral(" NOT SAVED - DATABASE NOT UPDATED"), out.error);
        return;
    case Kind::BlankInCall:
        // Refused as the call box refuses a call: the panel stays open with the details typed,
        // and the call is typed again (also one that came from the unknown calls).
        setStatus(kCrLf + out.call + QStringLiteral("  INVALID CALL"));
        ding();
        m_callFilled = false;
        m_panel->call->setEnabled(true);
        m_panel->call->clear();
        m_panel->call->setFocus();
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
        m_s.stationsChanged();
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
    const bool wanted = m_checkInAfterSave && !m_s.autoInsertDisabled();
    m_checkInAfterSave = false;
    m_panel->call->clear();
    using Kind = AddOutcome::Kind;
    if (!wanted || out.kind == Kind::InvalidCall || out.kind == Kind::DatabaseFull)
        return;
    const bool justWritten = out.kind == Kind::Added || out.kind == Kind::Inserted;
    // A new station's record already holds today's date; an existing one's is written by the check-in.
    m_s.net.setAutoInsert(justWritten ? session::AutoInsert::AfterSave : session::AutoInsert::None);
    m_s.status.keepForNextCheckIn(); // the save's message stays on the status line
    m_s.checkIn.checkIn(out.call);
}

void StationEntryController::saveEdit() {
    const EditOutcome out = m_s.lineEdits.saveEdit(m_target, typedFields());
    if (out.kind == EditOutcome::Kind::NotFound) {
        setStatus(kCrLf + QStringLiteral("ERROR! RECORD NOT FOUND!"));
        return;
    }
    if (out.kind == EditOutcome::Kind::WriteFailed) {
        tellWriteFailure(m_target.call + QStringLiteral(" NOT SAVED - DATABASE NOT UPDATED"), out.error);
        return;
    }
    setStatus(kCrLf + QStringLiteral("RECORD UPDATED"));
    closePanel();
}

void StationEntryController::saveChangeCall() {
    using Kind = ChangeCallOutcome::Kind;
    const ChangeCallOutcome out = m_s.lineEdits.changeCall(m_target, m_panel->newCall->text());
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
        setStatus(kCrLf + QStringLiteral("ERROR! RECORD NOT FOUND!"));
        return;
    case Kind::WriteFailed:
        tellWriteFailure(out.newCall + QStringLiteral(" NOT SAVED - DATABASE NOT UPDATED"), out.error);
        return;
    case Kind::Changed:
        break;
    }
    setStatus(kCrLf + m_target.call + QStringLiteral(" CHANGED TO ") + out.newCall);
    m_panel->setRulesActive(false);
    m_panel->showNewCall(false);
    m_panel->showDetails(true);
    m_panel->callCaption->setText(QStringLiteral("CALL"));
    m_panel->call->setEnabled(true);
    m_panel->call->clear();
    m_panel->newCall->clear();
    closePanel();
}

void StationEntryController::deleteSelectedLine() {
    m_menus.add->setEnabled(true);
    const int line = m_selectedLine;
    if (line == 0 || line > m_s.net.lineCount())
        return;
    const session::CheckInLine selected = m_s.net.line(line);
    const platform::Answer answer =
        m_s.prompts.ask({QStringLiteral("DELETE RECORD"),
                         QStringLiteral("DELETE ") + selected.call + QLatin1Char(' ') + selected.name +
                             QStringLiteral(" FROM THE DATABASE?"),
                         platform::Buttons::YesNoCancel, platform::Answer::Cancel, platform::Icon::Question});
    if (answer == platform::Answer::Cancel)
        return;
    afterLineDeleted(m_s.lineEdits.deleteLine(line, answer == platform::Answer::Yes));
}

void StationEntryController::afterLineDeleted(const session::LineDeleted& deleted) {
    using Kind = session::LineDeleted::Kind;
    session::StatusLine* status = m_s.status.line();
    switch (deleted.kind) {
    case Kind::NoLine:
        return;
    case Kind::NetControl: {
        QPalette p = status->palette();
        p.setColor(status->foregroundRole(), QColor(255, 0, 0));
        status->setPalette(p);
        // The status line says why, not what the last command before this one did.
        setStatus(kCrLf + QStringLiteral("CANNOT DELETE NET CONTROL"));
        m_s.prompts.ask({QString(), QStringLiteral("CANNOT DELETE NET CONTROL"), platform::Buttons::Ok,
                         platform::Answer::Ok, platform::Icon::None});
        QFont bold = status->font();
        bold.setBold(true);
        status->setFont(bold);
        return;
    }
    case Kind::WriteFailed:
        tellWriteFailure(m_s.net.line(m_selectedLine).call +
                             QStringLiteral(" NOT DELETED - DATABASE NOT UPDATED"),
                         deleted.error);
        return;
    case Kind::TakenOut:
        break;
    }
    if (deleted.deletedFromDatabase) {
        setStatus(kCrLf + QStringLiteral("RECORD DELETED"));
        m_s.stationsChanged();
    }
    m_w.picture->hide();
    m_w.stationList->clearSelection();
    if (!deleted.dateRestored)
        setStatus(kCrLf + QStringLiteral("CHECK IN DATE NOT RESTORED - DATABASE NOT UPDATED"));
}

} // namespace corvalen::stations
