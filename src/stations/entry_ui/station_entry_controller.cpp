#include "station_entry_controller.h"

#include "member_panel.h"
#include "platform/text_codec.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_line.h"
#include "session/ui/status_presenter.h"
#include "session/ui/top_anchored_list.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace corvalen::stations {

using platform::kCrLf;

StationEntryController::StationEntryController(MakePanel makePanel, const StationEntryMenus& menus,
                                               const session::CheckInWidgets& checkIn,
                                               StationEntryServices services, QObject* parent)
    : QObject(parent), m_makePanel(std::move(makePanel)), m_menus(menus), m_w(checkIn),
      m_s(std::move(services)) {
    connect(m_menus.add, &QAction::triggered, this, &StationEntryController::openAdd);
    connect(m_menus.edit, &QAction::triggered, this, &StationEntryController::openEdit);
    connect(m_menus.remove, &QAction::triggered, this, &StationEntryController::deleteSelectedLine);
    connect(m_menus.changeCall, &QAction::triggered, this, &StationEntryController::openChangeCall);

    m_w.stationList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_w.stationList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_menus.add->setEnabled(false); // until the next left click on the list or a command
        m_menus.editMenu->popup(m_w.stationList->viewport()->mapToGlobal(at));
    });
    connect(m_w.stationList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StationEntryController::selectionChanged);
    m_listViewport = m_w.stationList->viewport();
    m_listViewport->installEventFilter(this);
    connect(m_w.unknownList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The net keeps the unknown calls in the order the list shows them.
        openAddFor(m_s.net.unknownCalls().value(m_w.unknownList->row(item)));
    });
    m_w.callBox->installEventFilter(this);
    updateMenus();
}

bool StationEntryController::havePanel() {
    if (m_panelMade)
        return m_panel;
    m_panelMade = true;
    m_panel = m_makePanel();
    m_panel->hide();
    connect(m_panel->save, &QPushButton::clicked, this, &StationEntryController::save);
    connect(m_panel->cancel, &QPushButton::clicked, this, &StationEntryController::cancel);
    connect(m_panel, &MemberPanel::frameClicked, this, [this] { m_w.callBox->setFocus(); });
    connect(m_panel, &MemberPanel::callRefused, this, [this](const QString& text) {
        setStatus(kCrLf + text + QStringLiteral("  INVALID CALL"));
        ding();
    });
    connect(m_panel, &MemberPanel::birthdayRefused, this,
            [this](const QString& text) { setStatus(kCrLf + text + QStringLiteral("  INVALID BIRTHDAY")); });
    return true;
}

MemberPanel* StationEntryController::madePanel() const {
    return m_panel;
}

bool StationEntryController::panelOpen() const {
    return m_panel && m_panel->isVisible();
}

bool StationEntryController::eventFilter(QObject* watched, QEvent* event) {
    if (m_panelMade && !m_panel)
        return QObject::eventFilter(watched, event);
    if (watched == m_listViewport && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
        m_menus.add->setEnabled(true);
    } else if (watched == m_w.callBox && event->type() == QEvent::FocusIn && panelOpen()) {
        // While a new call is typed, or the details of a call that is to be checked in, the check-in
        // box hands the focus back to the panel, with what was typed there kept: a click on the
        // station list passes the focus through the check-in box.
        QLineEdit* back = nullptr;
        if (m_mode == EntryMode::ChangeCall)
            back = m_panel->newCall;
        else if (m_mode == EntryMode::Add && m_checkInAfterSave && m_callFilled)
            back = m_panel->name;
        if (back) {
            m_panel->setRulesActive(false);
            back->setFocus();
            m_panel->setRulesActive(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

void StationEntryController::selectionChanged() {
    if (m_panelMade && !m_panel)
        return;
    const QModelIndexList selected = m_w.stationList->selectionModel()->selectedIndexes();
    m_selectedLine = selected.isEmpty() ? 0 : selected.first().row() + 1;
    updateMenus();
}

void StationEntryController::updateMenus() {
    const bool free = !panelOpen();
    m_menus.edit->setEnabled(free && m_selectedLine > 0);
    m_menus.remove->setEnabled(free && m_selectedLine > 0);
    m_menus.changeCall->setEnabled(free);
}

void StationEntryController::setStatus(const QString& text) {
    m_s.status.say(text);
}

void StationEntryController::ding() {
    m_s.sound.play(m_s.folders.dingSound());
}

void StationEntryController::tellWriteFailure(const QString& text, const QString& reason) {
    setStatus(kCrLf + text);
    m_s.prompts.ask({QStringLiteral("DATABASE WRITE FAILED"), text + kCrLf + reason, platform::Buttons::Ok,
                     platform::Answer::Ok, platform::Icon::Critical});
}

StationFields StationEntryController::typedFields() const {
    return {m_panel->name->text(), m_panel->birthday->text(), m_panel->status->text(), m_panel->city->text()};
}

void StationEntryController::showPanel(EntryMode mode, const char* caption) {
    m_mode = mode;
    m_panel->modeCaption->setText(QLatin1String(caption));
    // No picture is shown while the panel is open: the panel takes the room the picture keeps,
    // so the window needs no more height than before.
    m_w.picture->hide();
    setPictureKeepsPlace(false);
    m_panel->show();
    updateMenus();
}

void StationEntryController::setPictureKeepsPlace(bool keep) {
    QSizePolicy policy = m_w.picture->sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    m_w.picture->setSizePolicy(policy);
}

void StationEntryController::closePanel() {
    m_panel->setRulesActive(false);
    m_mode = EntryMode::None;
    m_panel->modeCaption->clear();
    m_w.callBox->setFocus();
    m_panel->hide();
    setPictureKeepsPlace(true);
    m_panel->setRulesActive(true);
    updateMenus();
}

void StationEntryController::openAdd() {
    if (!havePanel())
        return;
    m_panel->setRulesActive(false);
    m_panel->callCaption->setText(QStringLiteral("CALL"));
    m_panel->showNewCall(false);
    m_panel->showDetails(true);
    for (QLineEdit* b : {m_panel->name, m_panel->birthday, m_panel->status, m_panel->city})
        b->clear();
    showPanel(EntryMode::Add, "ADD");
    if (m_callFilled) {
        m_panel->call->setEnabled(false);
        m_panel->name->setFocus();
    } else {
        m_panel->call->setEnabled(true);
        m_panel->call->clear();
        m_panel->call->setFocus();
    }
    m_checkInAfterSave = true;
    m_panel->setRulesActive(true);
}

void StationEntryController::openAddFor(const QString& call) {
    if (call.isEmpty() || !havePanel())
        return;
    m_panel->call->setText(call);
    m_panel->cancel->setEnabled(true);
    m_callFilled = true;
    openAdd();
}

void StationEntryController::openEdit() {
    if (m_selectedLine == 0 || !havePanel())
        return;
    m_menus.add->setEnabled(true);
    m_panel->setRulesActive(false);
    // The session counts as changed from here on.
    m_target = m_s.lineEdits.beginEdit(m_selectedLine);
    m_checkInAfterSave = false;
    m_callFilled = false;
    m_panel->showDetails(true);
    m_panel->showNewCall(false);
    m_panel->callCaption->setText(QStringLiteral("CALL"));
    m_panel->cancel->setEnabled(true);
    // The call is changed by its own command; here it only says whose details these are.
    m_panel->call->setEnabled(false);
    m_panel->call->setText(m_target.call);
    m_panel->name->setText(m_target.fields.name);
    m_panel->birthday->setText(m_target.fields.birthday);
    m_panel->status->setText(m_target.fields.status);
    m_panel->city->setText(m_target.fields.city);
    showPanel(EntryMode::Edit, "EDIT");
    m_panel->setRulesActive(true);
    // The keyboard goes where the edit begins (the name, selected), not on to the CALL box.
    m_panel->name->setFocus(Qt::OtherFocusReason);
}

void StationEntryController::openChangeCall() {
    if (m_selectedLine == 0) {
        setStatus(kCrLf + QStringLiteral("You must select a call to change"));
        ding();
        return;
    }
    if (!havePanel())
        return;
    m_panel->setRulesActive(false);
    m_target = m_s.lineEdits.beginChangeCall(m_selectedLine);
    m_checkInAfterSave = false;
    m_callFilled = false;
    m_panel->showDetails(false);
    m_panel->showNewCall(true);
    m_panel->callCaption->setText(QStringLiteral("OLD CALL"));
    // The old call stays what the command was started on.
    m_panel->call->setEnabled(false);
    m_panel->call->setText(m_target.call);
    m_panel->newCall->clear();
    showPanel(EntryMode::ChangeCall, "CHANGE CALL");
    m_panel->newCall->setFocus();
    m_panel->setRulesActive(true);
}

void StationEntryController::save() {
    if (!m_panel)
        return; // never opened, or taken down with the window
    m_panel->upperCaseBoxes();
    if ((m_mode == EntryMode::Add || m_mode == EntryMode::Edit) && !m_panel->checkBirthday()) {
        m_panel->birthday->setFocus();
        return; // emptied: the operator types it again or leaves it blank
    }
    switch (m_mode) {
    case EntryMode::Add:
        saveAdd();
        break;
    case EntryMode::Edit:
        saveEdit();
        break;
    case EntryMode::ChangeCall:
        saveChangeCall();
        break;
    case EntryMode::None:
        break;
    }
}

void StationEntryController::cancel() {
    if (!m_panel)
        return; // never opened, or taken down with the window
    m_panel->setRulesActive(false);
    m_panel->call->clear();
    if (m_mode == EntryMode::ChangeCall) {
        m_panel->newCall->clear();
        m_panel->showNewCall(false);
        m_panel->showDetails(true);
        m_panel->city->clear();
        m_panel->callCaption->setText(QStringLiteral("CALL"));
    } else {
        m_checkInAfterSave = false;
        for (QLineEdit* b : {m_panel->name, m_panel->birthday, m_panel->status, m_panel->city})
            b->clear();
    }
    m_panel->call->setEnabled(true);
    m_callFilled = false;
    // The database-changed mark stays: a station saved earlier in the run is still to be uploaded.
    closePanel();
}

} // namespace corvalen::stations

#include "moc_station_entry_controller.cpp"
