#include "main_window.h"

#include "appearance/ui/appearance_appliers.h"
#include "error_routine.h"
#include "orderly_end.h"
#include "panels/main_panels.h"
#include "platform/event_log.h"
#include "platform/text_codec.h"
#include "preamble/ui/info_panel.h"
#include "print_font.h"
#include "program_values.h"
#include "session/session_printout.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/checkin_list_model.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_presenter.h"
#include "session/ui/top_anchored_list.h"
#include "settings/catalogue.h"
#include "stations/entry_ui/member_panel.h"
#include "stations/entry_ui/station_entry_controller.h"
#include "stations/ui/database_commands.h"
#include "workspace/share_service.h"

#include <array>
#include <functional>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace corvalen::app {

using platform::kCrLf;

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), m_s(std::move(services)) {
    setObjectName(QStringLiteral("frmMain"));
    m_ws = new NetWorkspace({m_s.folders, m_s.settings, m_s.clock, m_s.prompts}, this);
    buildPanels();
    m_appearance = std::make_unique<appearance::AppearanceAppliers>(m_controls, m_s.settings);
    buildMenus();
    buildControllers();
    buildFormatMenu();
    buildReminders();
    buildLookup();
    wireWorkspace();
    buildHistory();
    buildSharing();
    // A control missing from the table would go without its look or its place; the tests hold
    // the table whole, and a build that is not says so in the log.
    for (const QString& fault : controlFaults())
        qCWarning(lcWindow).noquote() << "Control table:" << fault;
    // The window takes the screen's available area (no saved position or size): the panels and
    // their fonts are laid out for it when it is first shown.
    setGeometry(m_s.screenAvailablePx.isEmpty() ? QRect(QPoint(0, 0), m_s.screenPx) : m_s.screenAvailablePx);
}

MainWindow::~MainWindow() {
    // The History window reads the history, so it goes first.
    delete m_historyWindow;
}

void MainWindow::buildControllers() {
    m_lines = new session::CheckInListModel(m_ws->net(), this);
    m_stations->list->setModel(m_lines);
    m_status = new session::StatusPresenter(m_checkInPanel->status, this);

    const session::CheckInWidgets w{m_checkInPanel->callBox,
                                    m_stations->list,
                                    m_figures->trafficCount,
                                    m_search->unknown,
                                    m_search->suggestions,
                                    m_search->clear,
                                    m_search,
                                    m_picture,
                                    [this] { return m_entry && m_entry->panelOpen(); }};
    const RunOptions& options = m_ws->options();
    m_checkIn = new session::CheckInController(
        w,
        {m_ws->net(), m_ws->table(), [this](const QString& call) { return m_ws->checkIn(call); }, *m_status,
         m_s.folders, m_s.sound, m_s.prompts, [&options] { return options.isOn(Option::DisableAutoInsert); },
         [&options] { return options.isOn(Option::DisableWindowFlash); }, m_s.screenPx.width()},
        this);
    m_checkIn->sendTypingToCallBox(m_members->purged);
    for (QWidget* control : m_info->keyboardControls())
        m_checkIn->sendTypingToCallBox(control, [info = m_info] { return !info->editing(); });
    buildTypingAids();
    m_entry = new stations::StationEntryController(
        [this] { return makeMemberPanel(); }, m_entryMenus, w,
        {m_ws->net(), m_ws->table(), m_ws->editor(), m_ws->lineEdits(), *m_checkIn, *m_status,
         [&options] { return options.isOn(Option::DisableAutoInsert); }, [this] { m_ws->announceMembers(); },
         m_s.clock, m_s.folders, m_s.sound, m_s.prompts},
        this);

    // The stored print font is the printers' from the start; File > Print > Font changes it for
    // every later print of the run.
    if (m_s.printers.count() > 0 && !settings::read(m_s.settings, settings::kPrintFont).isEmpty())
        m_s.printers.setFont(storedPrintFont(m_s.settings));
    m_sessionPrint = std::make_unique<session::SessionPrintCommands>(m_s.prompts, m_s.printers, m_s.folders);
    m_databaseCommands = std::make_unique<stations::DatabaseCommands>(m_s.prompts, m_s.printers, m_s.folders,
                                                                      m_s.clock, m_ws->table(), this);
    m_textPrint =
        std::make_unique<preamble::TextPrintCommands>(m_s.prompts, m_s.printers, m_s.folders, m_s.clock);
    connect(m_figures->change, &QPushButton::clicked, this, [this] { openRosterWindow(false); });
    connect(m_endOfNet, &QPushButton::clicked, this, &MainWindow::endTheNet);
}

void MainWindow::wireWorkspace() {
    connect(m_ws, &NetWorkspace::sessionChanged, m_lines, &session::CheckInListModel::follow);
    connect(m_lines, &session::CheckInListModel::lineCountChanged, m_figures,
            &NetFiguresPanel::showLineCount);
    connect(m_lines, &session::CheckInListModel::trafficChanged, m_figures, &NetFiguresPanel::showTraffic);
    connect(m_ws, &NetWorkspace::headingChanged, this, [this] {
        m_figures->showHeading(m_ws->heading());
        armIdentificationTimer();
    });
    connect(m_ws, &NetWorkspace::membersChanged, m_members, &MembersPanel::showMembers);
    connect(m_ws, &NetWorkspace::notice, m_status, &session::StatusPresenter::say);
    connect(m_ws, &NetWorkspace::lastingNotice, m_status, &session::StatusPresenter::sayAndKeep);
}

void MainWindow::showNotices(const QStringList& notices) {
    // Each goes on the status line in turn; the last stays through the first check-in.
    for (const QString& notice : notices)
        m_status->sayAndKeep(notice);
}

void MainWindow::load() {
    const QDate today = m_s.clock.today();
    // Each step once, in order; a step that failed is not run again (see loadPastFailure).
    const std::array<std::function<void()>, 9> steps = {
        [this] {
            // Calls are typed in capitals; the number pad is not needed for them.
            m_s.keyboard.set(platform::LockKey::CapsLock, true);
            m_s.keyboard.set(platform::LockKey::NumLock, false);
        },
        [this, today] {
            setWindowTitle(mainWindowCaption(today, m_s.dbDate));
            // Before the legacy keys and the options are read (unless the hand-over's wait did it).
            applyStoredAppearance();
            m_loadNotices = m_ws->loadSettings();
            m_loadNotices.append(*m_appearanceNotices);
            // Without a printer the Print menu has nothing to do (Export to PDF still works).
            m_menus.print->menuAction()->setEnabled(m_s.printers.count() > 0);
        },
        [this] { m_ws->takeTodaysRoster(); },
        [this] {
            m_loadReport = m_ws->loadStations();
            if (!m_loadReport.statusText.isEmpty())
                m_loadNotices.append(m_loadReport.statusText);
            showPurgedAndTodays(m_loadReport);
        },
        [this] { m_loadNotices.append(m_ws->restoreUnfinishedSession()); },
        // Shared from here on: today's net control's check-in below reaches the other positions.
        [this] { m_sharing->join(); },
        [this] {
            // The instructions are shown first; the keyboard stays where it is.
            if (const QString notice = m_info->select(preamble::InfoText::Instructions); !notice.isEmpty())
                m_loadNotices.append(notice);
        },
        [this] { showNotices(m_loadNotices); },
        [this] {
            if (const std::optional<session::CheckInOutcome> first =
                    m_ws->checkInTodaysNetControl(m_loadReport))
                m_checkIn->showOutcome(*first);
        },
    };
    while (m_loadStep < steps.size()) {
        // The step counts as taken before it runs: when it fails and the operator goes on, the
        // load resumes after it.
        const std::size_t step = m_loadStep++;
        steps[step]();
    }
    m_loaded = true;
}

void MainWindow::applyStoredAppearance() {
    if (m_appearanceNotices)
        return;
    m_laterRun = !isFirstRun(m_s.settings);
    m_appearanceNotices = m_laterRun ? m_appearance->applyAll() : QStringList();
}

bool MainWindow::loadAnsweringFailures() {
    for (;;) {
        try {
            load();
            return true;
        } catch (const std::exception& e) {
            // Cancel: the net goes on with the rest of the load; the failed step stays undone.
            if (runErrorRoutine(QString::fromLocal8Bit(e.what())))
                return false;
            qCWarning(lcWindow) << "load step" << m_loadStep << "failed and was passed over:" << e.what();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_loaded || m_mayClose) { // a start that failed before the window was filled keeps nothing
        event->accept();
        return;
    }
    event->ignore();
    if (m_end)
        return; // the orderly end is under way; the window closes when it has finished
    m_s.keyboard.set(platform::LockKey::CapsLock, false); // the rest of the desktop types as it was
    // Closed without "73": an unsaved session stays in the journal, to be offered at the next start.
    m_ws->closeWithoutEnd();
    m_end = new OrderlyEnd({m_s.settings, m_s.passwords, m_s.prompts, m_s.printers, m_s.transfers, m_s.clock,
                            m_s.folders, m_s.serverBaseUrl, m_s.screenPx, printFont(),
                            m_ws->editor().databaseChanged()},
                           this);
    connect(m_end, &OrderlyEnd::finished, this, [this] {
        m_mayClose = true;
        close();
    });
    // Nothing more is typed into the net while it ends; the window stays in sight under the upload's
    // progress and closes when the steps have finished.
    setEnabled(false);
    m_end->start();
    if (m_end->isFinished()) { // nothing to wait for: the window closes now
        disconnect(m_end, &OrderlyEnd::finished, this, nullptr);
        m_mayClose = true;
        event->accept();
    }
}

QWidget* MainWindow::callBox() const {
    return m_checkInPanel->callBox;
}

QColor MainWindow::lineColour() const {
    return m_appearance->lineColour();
}

bool MainWindow::orderlyEndRunning() const {
    return m_end && m_end->isRunning();
}

bool MainWindow::runErrorRoutine(const QString& failure) {
    ErrorRoutineServices services{m_s.prompts,
                                  m_s.settings,
                                  m_ws->sessionCommands().sessionForReport(),
                                  m_ws->options().isOn(Option::DisableBirthdaySound),
                                  m_s.printers.count() > 0 ? std::optional<QFont>(printFont()) : std::nullopt,
                                  [this] { return m_ws->sessionCommands().saveAs(); },
                                  m_appearance->applied() ? std::optional(m_appearance->shown())
                                                          : std::nullopt};
    if (app::runErrorRoutine(services, failure) == AfterFailure::GoOn)
        return false;
    // The orderly end runs the steps that are still safe: the session was saved or declined
    // above, so the close asks nothing more about it.
    close();
    return true;
}

} // namespace corvalen::app

#include "moc_main_window.cpp"
