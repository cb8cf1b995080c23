#include "main_window.h"

#include "error_routine.h"
#include "print_font.h"
#include "program_values.h"
#include "roster/ui/roster_window.h"
#include "session/ui/status_line.h"
#include "settings/catalogue.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace corvalen::app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), m_s(std::move(services)), m_file(m_s.folders.stationFile()),
      m_journal(m_s.folders.sessionJournal()) {
    setObjectName(QStringLiteral("frmMain"));
    m_sessionCommands = std::make_unique<SessionCommands>(
        SessionCommandServices{m_net, m_table, m_s.prompts, m_s.clock, m_s.folders, m_s.settings});
    m_sessionPrint =
        std::make_unique<session::SessionPrintCommands>(m_s.prompts, m_s.printers, m_s.folders, printFont());
    m_databaseCommands = std::make_unique<stations::DatabaseCommands>(m_s.prompts, m_s.printers, m_s.folders,
                                                                      m_s.clock, m_table, this, printFont());
    buildMenus();
    buildControls();
    buildReminders();
    session::CheckInServices cs{m_net,       m_table,   m_file,      m_s.clock,
                                m_s.folders, m_s.sound, m_s.prompts, m_s.screenPx.width()};
    m_checkIn = new session::CheckInController(m_w, cs, this);
    m_checkIn->sendTypingToCallBox(m_info.purged);
    connect(m_info.change, &QPushButton::clicked, this, [this] { openRosterWindow(false); });
    connect(m_info.endOfNet, &QPushButton::clicked, this, &MainWindow::endTheNet);
    buildStationEntry();
    buildLookup();
    resize(std::min(1200, std::max(900, m_s.screenPx.width() - 40)),
           std::min(760, std::max(600, m_s.screenPx.height() - 80)));
    // No saved position: the window is centred on every start.
    move(std::max(0, (m_s.screenPx.width() - width()) / 2),
         std::max(0, (m_s.screenPx.height() - height()) / 2));
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::optionAction(Option option) const {
    return m_optionActions[static_cast<std::size_t>(option)];
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    buildFileMenu(file);
    buildReportMenu();

    QAction* roster = menuBar()->addAction(QStringLiteral("Change Net Ctl/Mgr"));
    roster->setObjectName(QStringLiteral("mnuChgCtl"));
    connect(roster, &QAction::triggered, this, [this] { openRosterWindow(true); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    for (const OptionEntry& e : kOptionEntries) {
        QAction* a = options->addAction(QLatin1String(e.caption));
        a->setObjectName(QLatin1String(e.objectName));
        a->setCheckable(true);
        const Option o = e.option;
        connect(a, &QAction::triggered, this, [this, o] { toggleOption(o); });
        m_optionActions[static_cast<std::size_t>(o)] = a;
    }
}

void MainWindow::toggleOption(Option option) {
    // The menu has already flipped the check mark; the store follows the check mark.
    if (const platform::Result saved = saveOption(m_s.settings, option, optionAction(option)->isChecked());
        !saved)
        showStoreFailure(saved.error());
}

void MainWindow::showStoreFailure(const QString& reason) {
    m_w.status->setText(kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + reason);
    m_w.status->show();
}

void MainWindow::load() {
    const QDate today = m_s.clock.today();
    // Calls are typed in capitals; the number pad is not needed for them.
    m_s.keyboard.set(platform::LockKey::CapsLock, true);
    m_s.keyboard.set(platform::LockKey::NumLock, false);
    setWindowTitle(mainWindowCaption(today, m_s.dbDate));
    remindOfClockChange();

    bool noticeShown = false;
    if (!isFirstRun(m_s.settings)) {
        if (const platform::Result removed = removeLegacyKeys(m_s.settings); !removed) {
            showStoreFailure(removed.error());
            noticeShown = true;
        }
        noticeShown = loadOptionsIntoMenu() || noticeShown;
    } else if (const platform::Result fonts = storeFirstRunFonts(); !fonts) {
        showStoreFailure(fonts.error());
        noticeShown = true;
    }
    // Without a printer the Print menu has nothing to do (Export to PDF still works).
    if (auto* print = findChild<QMenu*>(QStringLiteral("mnuFilePrint")))
        print->menuAction()->setEnabled(m_s.printers.count() > 0);
    if (const platform::Result written = roster::writeDefaultRosterIfMissing(m_s.settings); !written) {
        showStoreFailure(written.error());
        noticeShown = true;
    }
    showRoster();
    remindOfReport();

    const stations::LoadReport report = loadStationDatabase();
    remindOfToday();
    noticeShown = noticeShown || !report.statusText.isEmpty();
    offerToRestoreSession();
    checkInTodaysNetControl(report, noticeShown);
    offerLookupLogin();
    m_loaded = true;
}

platform::Result MainWindow::storeFirstRunFonts() {
    platform::Result stored = settings::write(m_s.settings, settings::kFiguresFont, QStringLiteral("Arial"));
    stored.keepFirstFailure(settings::write(m_s.settings, settings::kFormFont, QStringLiteral("Arial")));
    return stored;
}

bool MainWindow::loadOptionsIntoMenu() {
    const LoadedOptions loaded = loadOptions(m_s.settings);
    for (const OptionEntry& e : kOptionEntries)
        optionAction(e.option)->setChecked(loaded.isChecked(e.option));
    if (!loaded.invalidKeys.isEmpty()) {
        m_w.status->setText(kCrLf + QStringLiteral("OPTION NOT TRUE OR FALSE: ") +
                            loaded.invalidKeys.join(QStringLiteral(", ")));
        return true;
    }
    if (!loaded.saveErrors.isEmpty()) {
        showStoreFailure(loaded.saveErrors.first());
        return true;
    }
    return false;
}

void MainWindow::showRoster() {
    const NetRoles roles = readNetRoles(m_s.settings, m_s.clock.today());
    m_net.setNetControl({roles.netControlName, roles.netControlCall});
    m_net.setManager({roles.managerName, roles.managerCall});
    m_info.manager->setText(roles.managerName + QStringLiteral("   ") + roles.managerCall);
    m_info.netControl->setText(roles.netControlName + QStringLiteral("   ") + roles.netControlCall);
    armIdentificationTimer();
}

void MainWindow::armIdentificationTimer() {
    const QString userCall = settings::read(m_s.settings, settings::kUserCall).trimmed();
    const QString call = m_net.netControl().call.trimmed();
    if (roster::hasCall(call) && call.compare(userCall, Qt::CaseInsensitive) == 0)
        m_identificationTimer->start();
    else
        m_identificationTimer->stop();
}

void MainWindow::openRosterWindow(bool fromMenu) {
    if (m_roster) { // already open (CHANGE shows it without waiting)
        m_roster->raise();
        m_roster->activateWindow();
        return;
    }
    roster::RosterWindowServices services{m_s.settings,
                                          m_s.transfers,
                                          m_s.sound,
                                          m_s.serverBaseUrl,
                                          m_s.folders.transferFolder,
                                          m_s.folders.dingSound(),
                                          m_s.clock.today()};
    m_roster = new roster::RosterWindow(services, {m_net.manager().name, m_net.manager().call}, this);
    m_roster->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_roster, &roster::RosterWindow::managerChanged, this, &MainWindow::showManager);
    connect(m_roster, &roster::RosterWindow::netControlChosen, this, &MainWindow::takeTheNet);
    connect(m_roster, &roster::RosterWindow::storeFailed, this, &MainWindow::showStoreFailure);
    connect(m_roster, &QDialog::finished, this, [this, fromMenu] {
        if (!fromMenu)
            m_w.callBox->setFocus();
    });
    if (fromMenu)
        m_roster->exec();
    else
        m_roster->show();
}

void MainWindow::showManager(const roster::RosterPost& manager) {
    m_net.setManager({manager.name, manager.call});
    m_info.manager->setText(manager.name + QStringLiteral("   ") + manager.call);
}

void MainWindow::takeTheNet(const roster::NetControlChoice& choice) {
    showManager(choice.manager);
    m_net.setNetControl({choice.netControl.name, choice.netControl.call});
    m_info.netControl->setText(choice.netControl.name + QStringLiteral("   ") + choice.netControl.call);
    QAction* disableAutoInsert = optionAction(Option::DisableAutoInsert);
    const bool hasCall = roster::hasCall(choice.netControl.call);
    // With a call the option is let go; a post without one has nobody to check in, so the option
    // is held on for this run (the store keeps what the operator chose).
    disableAutoInsert->setEnabled(hasCall);
    disableAutoInsert->setChecked(!hasCall);
    m_checkIn->startFreshList(hasCall ? choice.netControl.call : QString());
    if (choice.todaysOwnPost) {
        m_info.netControlHeading->setText(QStringLiteral("NET CONTROL"));
        m_info.change->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
    } else {
        m_info.netControlHeading->setText(QStringLiteral("ALT NET CONTROL"));
        m_info.change->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0);"));
        m_info.change->setText(QStringLiteral("CHANGED"));
    }
    armIdentificationTimer();
}

stations::LoadReport MainWindow::loadStationDatabase() {
    stations::LoadReport report =
        stations::loadStations(m_table, m_file, m_s.clock.today(), m_s.folders.systemFolder);
    m_info.members->setText(QString::number(m_table.memberCount()));
    switch (stations::memberCountColour(m_table.memberCount())) {
    case stations::MemberCountColour::Yellow:
        m_info.members->setStyleSheet(QStringLiteral("color: yellow;"));
        break;
    case stations::MemberCountColour::Red:
        m_info.members->setStyleSheet(QStringLiteral("color: red;"));
        break;
    case stations::MemberCountColour::Unchanged:
        break;
    }
    m_info.purged->addItems(report.purged);
    if (!report.statusText.isEmpty()) {
        m_w.status->setText(report.statusText);
        m_w.status->show();
    }
    return report;
}

void MainWindow::checkInTodaysNetControl(const stations::LoadReport& load, bool noticeShown) {
    if (optionAction(Option::DisableAutoInsert)->isChecked())
        return;
    if (load.fileMissing || load.fileUnreadable)
        return; // no station table to check in against
    const QString call = m_net.netControl().call.trimmed();
    if (!roster::hasCall(call))
        return; // a day without a net control ("VACANT")
    if (noticeShown)
        m_net.keepStatusForNextCheckIn(); // the load's notice matters more than this check-in's
    m_w.callBox->setText(call);
    m_checkIn->checkInTypedCall();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_loaded) { // the start failed before the window was filled: nothing of this run to keep
        event->accept();
        return;
    }
    m_s.keyboard.set(platform::LockKey::CapsLock, false); // the rest of the desktop types as it was
    // From the next start on, the stored options are read back. The window is closing, so a
    // failure can only be told in a message box.
    if (isFirstRun(m_s.settings)) {
        if (const platform::Result marked = markFirstRunOver(m_s.settings); !marked)
            m_s.prompts.ask({QStringLiteral("SETTINGS NOT SAVED"), marked.error(), platform::Buttons::Ok,
                             platform::Answer::Ok, platform::Icon::Exclamation});
    }
    finishTheRun();
    // Closed without "73": an unsaved session stays in the journal, to be offered at the next start.
    if (!m_net.sessionChanged())
        (void)m_journal.remove(); // a journal left behind only brings the question back
    event->accept();
}

void MainWindow::finishTheRun() {
    if (m_s.printers.count() > 0) {
        if (const platform::Result kept = storePrintFont(m_s.settings, printFont()); !kept)
            m_s.prompts.ask({QStringLiteral("SETTINGS NOT SAVED"), kept.error(), platform::Buttons::Ok,
                             platform::Answer::Ok, platform::Icon::Exclamation});
    }
    // The download scratch folder goes; a link inside it is removed, never what it points to.
    if (QDir(m_s.folders.tempFolder).exists() && !QDir(m_s.folders.tempFolder).removeRecursively())
        m_s.prompts.ask({QStringLiteral("TEMPORARY FOLDER NOT REMOVED"), m_s.folders.tempFolder,
                         platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
    uploadDatabaseIfMaintainer();
}

bool MainWindow::runErrorRoutine(const QString& failure) {
    ErrorRoutineServices services{m_s.prompts,
                                  m_s.settings,
                                  m_net.lineCount(),
                                  m_net.traffic(),
                                  optionAction(Option::DisableBirthdaySound)->isChecked(),
                                  m_s.printers.count() > 0 ? std::optional<QFont>(printFont()) : std::nullopt,
                                  [this] { return m_sessionCommands->saveAs(); }};
    if (app::runErrorRoutine(services, failure) == AfterFailure::GoOn)
        return false;
    // The orderly end runs the steps that are still safe: the session was saved or declined
    // above, so the close asks nothing more about it.
    close();
    return true;
}

} // namespace corvalen::app
