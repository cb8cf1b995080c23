#pragma once

#include "appearance/appearance_dialogs.h"
#include "appearance/ui/window_controls.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/keyboard_locks.h"
#include "platform/print_setup.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/transfer.h"
#include "preamble/text_printout.h"
#include "roster/ui/roster_window.h"
#include "settings/passwords.h"
#include "stations/entry_ui/station_entry_controller.h"
#include "stations/ui/database_commands.h"
#include "stations/ui/sort_window.h"
#include "workspace/net_workspace.h"
#include "workspace/share_setup.h"

#include <functional>
#include <memory>
#include <optional>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class QAction;
class QListWidget;
class QMenu;
class QProgressDialog;
class QPushButton;
class QTimer;

namespace corvalen::session {
class CheckInController;
class PictureBox;
class CheckInListModel;
class SessionPrintCommands;
class StatusPresenter;
struct SessionPrintout;
} // namespace corvalen::session
namespace corvalen::stations {
class MemberPanel;
} // namespace corvalen::stations
namespace corvalen::lookup {
class LookupController;
}
namespace corvalen::appearance {
class AppearanceAppliers;
}
namespace corvalen::preamble {
class InfoPanel;
}
namespace corvalen::reminders {
class BirthdayTune;
class IdentificationReminder;
} // namespace corvalen::reminders

namespace corvalen::app {

class CheckInPanel;
class HistoryService;
class ShareService;
class SharedNet;
class MembersPanel;
class NetFiguresPanel;
class OrderlyEnd;
class PanelSurface;
class SearchPanel;
class StationsPanel;

// What the main window needs from the platform, made once by main() (or by a test).
struct MainWindowServices {
    platform::Folders folders;
    platform::SettingsStore& settings;
    settings::Passwords& passwords; // fetched during the start where the start knew they were needed
    const platform::Clock& clock;
    platform::SoundPlayer& sound;
    platform::Prompts& prompts;
    platform::KeyboardLocks& keyboard;
    QSize screenPx; // the screen's size in pixels, read once at start-up
    QString dbDate; // the server's database date; "" when none was found
    platform::Transfers& transfers;
    QUrl serverBaseUrl; // the distribution server's web side, ending in "/"
    platform::Printers& printers;
    platform::Shell& shell;                           // opens the callsign service's web pages
    appearance::AppearanceDialogs& appearanceDialogs; // the Format menu's font and colour dialogs
    platform::PrintSetupDialogs& printSetupDialogs;   // File > Print > Font and Page Setup
    // The part of the screen windows may take (the screen less the desktop's panels), read once
    // at start-up; empty: all of `screenPx`.
    QRect screenAvailablePx;
};

// The menus of the main window, made in their order on the menu bar in one place; each part of
// the window adds its commands to the menus it is given.
struct MainMenus {
    QMenu* file = nullptr;    // mnuFile
    QMenu* print = nullptr;   // mnuFilePrint, inside File
    QMenu* edit = nullptr;    // mnuEdit
    QMenu* reports = nullptr; // mnuReports
    QMenu* format = nullptr;  // mnuFormat
    QMenu* options = nullptr; // mnuOptions
    QMenu* help = nullptr;    // mnuHelp
    std::array<QAction*, kOptionEntries.size()> optionActions{};
};

// frmMain: the net control's work surface. The net is the workspace's; the window builds the
// panels, the menus and the controllers that show it, and wires them together.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up part of the window's load: options, the roster, the station database, a
    // session that did not end in order, and the first check-in of today's net control. (The
    // clock-change notice, the login offer and the report reminder come before, in the splash's.)
    void load();
    // The load with a failure of any step answered by the error routine: false when the program
    // is to end; on Cancel the load goes on after the failed step, so the window is whole and
    // its close runs the orderly end.
    bool loadAnsweringFailures();
    // The stored appearance on the controls, from the second run on (the first shows the designed
    // look). It only reads the settings, so it may come ahead of the load while the window is still
    // hidden; the load then shows its notices and does not apply it again.
    void applyStoredAppearance();

    NetWorkspace& workspace() { return *m_ws; }
    const session::RunningNet& net() const { return m_ws->net(); }
    QAction* optionAction(Option option) const;
    // Where the history module is looked for, before its first use; beside the program and where
    // an installation puts it unless set.
    void setHistoryModuleFiles(const QStringList& files);
    session::CheckInController& checkIn() { return *m_checkIn; }
    // TxtChkin, where the keys typed on the splash go.
    QWidget* callBox() const;
    // The roster window while it is open; null otherwise.
    roster::RosterWindow* rosterWindow() const { return m_roster; }
    const QTimer& identificationTimer() const { return *m_identificationTimer; }
    // The colour of the lines the window paints, as the appearance settings have it.
    QColor lineColour() const;

    // The last line of failure handling: a failure nobody foresaw is shown, the session offered to
    // the report and to a file, and the window closes in order. False when the operator chose
    // Cancel and the net goes on.
    bool runErrorRoutine(const QString& failure);

    // This run's --share and --position, read before load() joins the shared net.
    void setShareOverride(ShareOverride run);
    // The shared net while this position shares it; null otherwise.
    SharedNet* sharedNet() const;

    // The steps after the window was asked to close (the maintainer's upload among them) are
    // still running.
    bool orderlyEndRunning() const;

    // What is amiss in the window's table of controls: a control made but never entered, one
    // entered under another name, a place of the layout no control stands in. Checked as the
    // window is built; the member panel's controls once it is made.
    QStringList controlFaults() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanels();
    // The member panel, made when a command first opens it.
    stations::MemberPanel* makeMemberPanel();
    void enterMemberPanel(stations::MemberPanel& panel);
    void buildMenus();
    void buildFileMenu();
    void buildOptionsMenu();
    void buildFormatMenu();
    void buildControllers();
    void buildLookup();
    void buildReminders();
    void wireWorkspace();
    void buildTypingAids();
    void takeBackLastCheckIn();

    void showNotices(const QStringList& notices);
    void saveSession(bool askForFile);
    void openSession();
    void endTheNet();
    void buildHistory();
    void importSessions();
    void openHistoryWindow();
    session::SessionPrintout sessionPrintout() const;
    QFont printFont() const;
    void showMonthlyReport();
    void openRosterWindow(bool fromMenu);
    void takeTheNet(const roster::NetControlChoice& choice);
    void armIdentificationTimer();
    void showPurgedAndTodays(const stations::LoadReport& report);
    void changeLookupLogin();
    void remindOfHoliday();
    void buildSharing();
    void showShareNetDialog();
    // Why the net is not shared: during the load among its notices (kept through today's net
    // control's check-in), else on the status line.
    void tellNotShared(const QString& why);
    void openShareNetDialog();

    MainWindowServices m_s;
    NetWorkspace* m_ws = nullptr; // a child of the window

    // Panels
    appearance::WindowControls m_controls; // what the appliers and the surface reach, by role
    bool m_memberPanelMade = false;
    PanelSurface* m_surface = nullptr; // the window's inside: places the panels, paints the lines
    CheckInPanel* m_checkInPanel = nullptr;
    NetFiguresPanel* m_figures = nullptr;
    StationsPanel* m_stations = nullptr;
    SearchPanel* m_search = nullptr;
    QListWidget* m_typeAhead = nullptr; // lstTypeAhead
    MembersPanel* m_members = nullptr;
    session::PictureBox* m_picture = nullptr; // Image1
    QPushButton* m_endOfNet = nullptr;        // cmdExit, "73"
    preamble::InfoPanel* m_info = nullptr;    // fraInfo, the preamble and instructions
    MainMenus m_menus;
    stations::StationEntryMenus m_entryMenus;

    // Controllers and what they show
    session::CheckInListModel* m_lines = nullptr;
    session::StatusPresenter* m_status = nullptr;
    session::CheckInController* m_checkIn = nullptr;
    stations::StationEntryController* m_entry = nullptr;
    lookup::LookupController* m_lookup = nullptr;
    std::unique_ptr<session::SessionPrintCommands> m_sessionPrint;
    std::unique_ptr<stations::DatabaseCommands> m_databaseCommands;
    std::unique_ptr<preamble::TextPrintCommands> m_textPrint;
    QPointer<roster::RosterWindow> m_roster;
    QTimer* m_identificationTimer = nullptr; // IDTimer; runs while the user is net control
    reminders::BirthdayTune* m_birthdayTune = nullptr;
    reminders::IdentificationReminder* m_identification = nullptr;
    std::unique_ptr<appearance::AppearanceAppliers> m_appearance;
    HistoryService* m_history = nullptr;        // a child of the window
    QPointer<QProgressDialog> m_importProgress; // frmImport, its progress while it runs
    QPointer<QWidget> m_historyWindow;          // Reports > History while it is open
    ShareService* m_sharing = nullptr;          // a child of the window

    // The orderly end, once the window was asked to close.
    OrderlyEnd* m_end = nullptr;
    bool m_loaded = false;      // load() ran to its end
    bool m_laterRun = false;    // not the program's first run on this computer (read at load)
    std::size_t m_loadStep = 0; // the next step of load()
    QStringList m_loadNotices;
    std::optional<QStringList> m_appearanceNotices; // once the stored appearance is applied
    stations::LoadReport m_loadReport;
    bool m_mayClose = false; // the orderly end has finished
};

} // namespace corvalen::app
