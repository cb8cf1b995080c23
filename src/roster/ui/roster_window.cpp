/*
 * Shows the net's roster and lets the operator pick who runs this net. The constructor builds the
 * controls, fills in today's weekday and the current manager, and starts downloading the roster
 * file. When the transfer finishes, the roster is parsed and stored, or the stored one is read
 * back, and both lists are filled. Clicking or pressing Enter on a list line copies that post into
 * the operations fields, and the event filter drives keyboard entry field by field (name, call,
 * day). OK emits the choice and accepts the dialog; CHANGE writes a new manager to the settings
 * store.
 */
#include "roster_window.h"

#include "common/spoken_names.h"
#include "platform/durable_file.h"
#include "settings/catalogue.h"
#include "stations/callsign.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corvalen::roster {

namespace {

const QString kTitle = QStringLiteral(" NET CONTROL/MANAGER");

using common::named;

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

RosterWindow::RosterWindow(RosterWindowServices services, const RosterPost& manager, QWidget* parent)
    : QDialog(parent), m_s(std::move(services)) {
    setObjectName(QStringLiteral("FrmNetCtl"));
    setWindowTitle(kTitle);
    buildControls();
    // QDate numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves the others as they
    // are, matching weekdayKey's Sunday-first index: a Wednesday (3) gives "Wednesday", a Sunday
    // (7) gives 0 and "Sunday".
    m_day->setText(weekdayKey(m_s.today.dayOfWeek() % 7));
    // An empty manager name leaves both manager fields blank, so CLOSE and OK do nothing until the
    // operator fills them in.
    if (!manager.name.isEmpty()) {
        m_managerName->setText(manager.name);
        m_managerCall->setText(manager.call);
    }
    // The download starts last, once every control its finished handler fills exists.
    startDownload();
}

RosterWindow::~RosterWindow() = default;

void RosterWindow::buildControls() {
    auto* layout = new QGridLayout(this);

    auto* frame1 = named(new QGroupBox(QStringLiteral("NET CONTROLS"), this), "Frame1");
    auto* frame1Layout = new QVBoxLayout(frame1);
    m_netControls = named(new QListWidget(frame1), "lst1", "Net controls");
    frame1Layout->addWidget(m_netControls);
    layout->addWidget(frame1, 0, 0);

    auto* alt = named(new QGroupBox(QStringLiteral("ALT NET CONTROLS"), this), "fraAltNC");
    auto* altLayout = new QVBoxLayout(alt);
    m_alternates = named(new QListWidget(alt), "lstAltNC", "Alternate net controls");
    altLayout->addWidget(m_alternates);
    layout->addWidget(alt, 0, 1);

    auto* ops = named(new QGroupBox(QStringLiteral("NET CONTROL OPERATIONS"), this), "FraNetCtl");
    auto* opsLayout = new QGridLayout(ops);
    // Each field gets a buddy label, the caption as its accessible name, and this window as its
    // event filter, so every field's keys and focus changes pass through eventFilter.
    auto addField = [&](QGridLayout* grid, int row, const char* caption, QLineEdit*& edit, const char* name) {
        auto* label = new QLabel(QLatin1String(caption), ops);
        edit = named(new QLineEdit(grid->parentWidget()), name);
        label->setBuddy(edit);
        edit->setAccessibleName(QLatin1String(caption));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        edit->installEventFilter(this);
    };
    addField(opsLayout, 0, "DAY", m_day, "txtDay");
    addField(opsLayout, 1, "NAME", m_name, "TxtCtlName");
    addField(opsLayout, 2, "CALL", m_call, "TxtCtlCall");
    m_ok = named(new QPushButton(QStringLiteral("OK"), ops), "cmdOK");
    // OK stays off until a post is chosen from a list or a valid weekday is typed into the day
    // field.
    m_ok->setEnabled(false);
    auto* clear = named(new QPushButton(QStringLiteral("&CLEAR"), ops), "cmdClrNC");
    opsLayout->addWidget(m_ok, 3, 0);
    opsLayout->addWidget(clear, 3, 1);
    layout->addWidget(ops, 1, 0);

    auto* mgr = named(new QGroupBox(QStringLiteral("NET MANAGER"), this), "FraNetMgr");
    auto* mgrLayout = new QGridLayout(mgr);
    addField(mgrLayout, 0, "NAME", m_managerName, "TxtMgrName");
    addField(mgrLayout, 1, "CALL", m_managerCall, "TxtMgrCall");
    // The manager fields share the captions NAME and CALL with the operations group, so their
    // accessible names are replaced to tell them apart.
    m_managerName->setAccessibleName(QStringLiteral("Manager's name"));
    m_managerCall->setAccessibleName(QStringLiteral("Manager's call"));
    auto* change = named(new QPushButton(QStringLiteral("CHANGE"), mgr), "cmdChange");
    auto* mgrClear = named(new QPushButton(QStringLiteral("CLEAR"), mgr), "cmdClear"); // has no action
    mgrLayout->addWidget(change, 2, 0);
    mgrLayout->addWidget(mgrClear, 2, 1);
    layout->addWidget(mgr, 1, 1);

    auto* close = named(new QPushButton(QStringLiteral("CLOSE"), this), "cmdClose");
    layout->addWidget(close, 2, 1, Qt::AlignRight);

    // Enter belongs to the boxes; it never presses a button of the window.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    connect(m_netControls, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_netControls->row(item);
        // The row plus one is the list line, 1 for Sunday to 7 for Saturday, which takeTheNet
        // compares with today's line; the row indexes m_roster directly because showRoster adds
        // one line per post in array order.
        choosePost(m_roster.netControls[std::size_t(row)], row + 1);
    });
    connect(m_alternates, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        choosePost(m_roster.alternates[std::size_t(m_alternates->row(item))], 0);
    });
    // Enter on a list's chosen line does what a click on it does, so a post is chosen from the
    // keyboard too.
    m_netControls->installEventFilter(this);
    m_alternates->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &RosterWindow::takeTheNet);
    connect(clear, &QPushButton::clicked, this, &RosterWindow::clearNetControl);
    connect(change, &QPushButton::clicked, this, &RosterWindow::changeManager);
    // CLOSE does nothing while the manager's name is blank.
    connect(close, &QPushButton::clicked, this, [this] {
        if (!m_managerName->text().trimmed().isEmpty())
            reject();
    });
}

void RosterWindow::startDownload() {
    // The unique_ptr keeps the transfer alive until it finishes and lets closeEvent cancel it.
    m_download = m_s.transfers.get(m_s.serverBaseUrl.resolved(QUrl(QStringLiteral("files/ncdb.txt"))));
    connect(m_download.get(), &platform::Transfer::finished, this,
            [this](const platform::TransferOutcome& out) {
                std::optional<Roster> fetched;
                if (out.ok()) {
                    // The copy in the transfer folder is kept for the operator to look at; the roster in
                    // memory does not depend on it, so a failed copy is not reported.
                    QDir().mkpath(m_s.transferFolder);
                    (void)platform::saveWholeFile(m_s.transferFolder + QStringLiteral("ncdb.txt"), out.body);
                    // Bytes that are no roster, such as an error page, parse to nothing and take
                    // the offline branch just like a failed transfer.
                    fetched = parseRosterFile(out.body);
                }
                if (fetched) {
                    m_roster = *fetched;
                    // A failed store is reported, but the fetched roster is still shown.
                    if (const platform::Result stored = storeRoster(m_s.settings, m_roster); !stored)
                        emit storeFailed(stored.error());
                } else {
                    m_offline = true;
                    m_roster = storedRoster(m_s.settings);
                    setWindowTitle(kTitle + QStringLiteral(" (OFFLINE)"));
                }
                showRoster(m_roster);
                // Loaded is set and signalled whether the file came or not.
                m_loaded = true;
                emit loaded();
            });
}

void RosterWindow::showRoster(const Roster& roster) {
    m_netControls->clear();
    for (const RosterPost& post : roster.netControls)
        m_netControls->addItem(rosterLine(post));
    m_alternates->clear();
    for (const RosterPost& post : roster.alternates)
        m_alternates->addItem(rosterLine(post));
}

// Filling the fields enables OK even while the day field is empty; netControlLine is kept for
// takeTheNet.
void RosterWindow::choosePost(const RosterPost& post, int netControlLine) {
    m_name->setText(post.name);
    m_call->setText(post.call);
    m_chosenLine = netControlLine;
    m_ok->setEnabled(true);
}

bool RosterWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool enter = type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event));
    if (enter && (watched == m_netControls || watched == m_alternates)) {
        auto* list = static_cast<QListWidget*>(watched);
        if (QListWidgetItem* item = list->currentItem())
            emit list->itemClicked(item);
        // Enter on a list is consumed even when no line is current, so it is not passed on.
        return true;
    }
    // The day is checked both on Enter and when the field gains focus; only Enter is consumed, and
    // the focus event still reaches the field.
    if (watched == m_day && (enter || type == QEvent::FocusIn)) {
        checkDay();
        return enter;
    }
    if (watched == m_name && enter) {
        enterNetControlName();
        return true;
    }
    // Leaving the name field blank makes the post read VACANT, the roster's word for an empty
    // post; the name is upper-cased either way.
    if (watched == m_name && type == QEvent::FocusOut) {
        if (m_name->text().trimmed().isEmpty())
            m_name->setText(kVacant);
        m_name->setText(m_name->text().toUpper());
    } else if (watched == m_call && enter) {
        enterNetControlCall();
        return true;
    } else if ((watched == m_managerName || watched == m_managerCall) && type == QEvent::FocusOut) {
        auto* edit = static_cast<QLineEdit*>(watched);
        edit->setText(edit->text().toUpper());
    }
    return QDialog::eventFilter(watched, event);
}

void RosterWindow::checkDay() {
    // weekdayNamed takes a full day name in any case: "friday" becomes "Friday" and enables OK,
    // while "fri" or an empty field is cleared and focus returns to it.
    if (const std::optional<QString> day = weekdayNamed(m_day->text().trimmed())) {
        m_day->setText(*day);
        m_ok->setEnabled(true);
    } else {
        m_day->clear();
        m_day->setFocus();
    }
}

void RosterWindow::enterNetControlName() {
    m_name->setText(m_name->text().toUpper());
    m_call->setFocus();
}

// A valid call moves focus on to the day field; an invalid one is cleared with the ding sound and
// focus stays, so the operator types it again.
void RosterWindow::enterNetControlCall() {
    const QString call = m_call->text().trimmed().toUpper();
    m_call->setText(call);
    if (stations::validateCall(call)) {
        m_day->setFocus();
        return;
    }
    m_call->clear();
    m_call->setFocus();
    m_s.sound.play(m_s.dingSound);
}

void RosterWindow::changeManager() {
    // Both manager fields must be filled; the trimmed, upper-cased text is written back so the
    // fields show what is stored.
    const QString name = m_managerName->text().trimmed().toUpper();
    const QString call = m_managerCall->text().trimmed().toUpper();
    if (name.isEmpty() || call.isEmpty())
        return;
    m_managerName->setText(name);
    m_managerCall->setText(call);
    // The signal goes out before the writes, so listeners hear of the new manager even when
    // storing it fails; the result keeps the first failure of the two writes.
    emit managerChanged({name, call});
    platform::Result stored = settings::write(m_s.settings, settings::kNetManagerName, name);
    stored.keepFirstFailure(settings::write(m_s.settings, settings::kNetManagerCall, call));
    if (!stored)
        emit storeFailed(stored.error());
}

void RosterWindow::takeTheNet() {
    // OK does nothing without a net control name and a manager call.
    const QString name = m_name->text().trimmed().toUpper();
    const QString managerCall = m_managerCall->text().trimmed().toUpper();
    if (name.isEmpty() || managerCall.isEmpty())
        return;
    const QString call = m_call->text().trimmed().toUpper();
    // A blank call or NONE skips validation and is logged as NONE, a post without a call; any
    // other call must pass validateCall.
    if (hasCall(call) && !stations::validateCall(call)) {
        m_call->clear();
        m_call->setFocus();
        m_s.sound.play(m_s.dingSound);
        return;
    }
    m_managerCall->setText(managerCall);
    NetControlChoice choice;
    choice.netControl = {name, hasCall(call) ? call : kNoCall};
    choice.manager = {m_managerName->text().trimmed().toUpper(), managerCall};
    choice.todaysOwnPost = m_chosenLine == m_s.today.dayOfWeek() % 7 + 1;
    emit netControlChosen(choice);
    accept();
}

void RosterWindow::clearNetControl() {
    // Only the three operations fields are emptied; focus goes to the name to start entry again.
    m_name->clear();
    m_call->clear();
    m_day->clear();
    m_name->setFocus();
}

void RosterWindow::closeEvent(QCloseEvent* event) {
    // A transfer still running, if any, is cancelled before the dialog closes.
    if (m_download)
        m_download->cancel();
    QDialog::closeEvent(event);
}

} // namespace corvalen::roster

#include "moc_roster_window.cpp"
