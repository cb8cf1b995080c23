#pragma once

#include "options.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/keyboard_locks.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/transfer.h"
#include "roster/roster.h"
#include "roster/ui/roster_window.h"
#include "session/running_net.h"
#include "session/session_journal.h"
#include "session/session_printout.h"
#include "session/ui/checkin_controller.h"
#include "session_commands.h"
#include "stations/entry_ui/station_entry_controller.h"
#include "stations/station_file.h"
#include "stations/station_loader.h"
#include "stations/station_table.h"
#include "stations/ui/database_commands.h"
#include "stations/ui/sort_window.h"

#include <memory>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace corvalen::lookup {
class LookupController;
}
namespace corvalen::reminders {
class BirthdayTune;
class IdentificationReminder;
} // namespace corvalen::reminders

namespace corvalen::app {

// What the main window needs from the platform, made once by main() (or by a test).
struct MainWindowServices {
    platform::Folders folders;
    platform::SettingsStore& settings;
    const platform::Clock& clock;
    platform::SoundPlayer& sound;
    platform::Prompts& prompts;
    platform::KeyboardLocks& keyboard;
    QSize screenPx; // the screen's size in pixels, read once at start-up
    QString dbDate; // the server's database date; "" when none was found
    platform::Transfers& transfers;
    QUrl serverBaseUrl; // the distribution server's web side, ending in "/"
    platform::Printers& printers;
    platform::Shell& shell; // opens the callsign service's web pages
    // The callsign service's login window at the end of the load, when no login is stored.
    bool offerLookupLogin = true;
};

// The main window's controls outside the check-in group (object names as in the window).
struct NetInfoWidgets {
    QLabel* netControlHeading = nullptr; // Label4
    QLabel* netControl = nullptr;        // lblNetCtl
    QLabel* manager = nullptr;           // lblNetMgr
    QPushButton* change = nullptr;       // CmdChange
    QLabel* members = nullptr;           // lblMembers
    QListWidget* purged = nullptr;       // lstDS
    QPushButton* endOfNet = nullptr;     // cmdExit, "73"
};

// frmMain: the net control's work surface. It owns the station table and the running net; the
// check-in controls are driven by a controller of their own.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up part of the window's load: options, the roster, the station database and the
    // first check-in of today's net control.
    void load();

    QAction* optionAction(Option option) const;
    const session::RunningNet& net() const { return m_net; }
    session::CheckInController& checkIn() { return *m_checkIn; }
    // The roster window while it is open; null otherwise.
    roster::RosterWindow* rosterWindow() const { return m_roster; }
    const QTimer& identificationTimer() const { return *m_identificationTimer; }

    // The last line of failure handling: a failure nobody foresaw is shown, the session offered to
    // the report and to a file, and the window closes in order. False when the operator chose
    // Cancel and the net goes on.
    bool runErrorRoutine(const QString& failure);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The steps of the orderly end that follow the first-run mark: the printer's font, the
    // scratch folder, the maintainer's upload.
    void finishTheRun();
    void uploadDatabaseIfMaintainer();
    void buildMenus();
    // The File menu's session and listing commands and the end of the net (main_window_session.cpp).
    void buildFileMenu(QMenu* file);
    void saveSession(bool askForFile);
    void openSession();
    void showOpenedSession();
    void endTheNet();
    // The Reports menu (main_window_report.cpp).
    void buildReportMenu();
    void showMonthlyReport();
    void remindOfReport(); // at start: last month's report not reset yet
    session::SessionPrintout sessionPrintout() const;
    QFont printFont() const;
    // A session that did not end in order is offered back before anything is checked in.
    void offerToRestoreSession();
    void keepSessionInJournal(const session::SessionChange& change);
    void forgetJournalOnceSaved();
    void buildControls();
    void toggleOption(Option option);
    void showStoreFailure(const QString& reason);
    bool loadOptionsIntoMenu(); // true when a notice was written to the status line
    platform::Result storeFirstRunFonts();
    void showRoster();
    void openRosterWindow(bool fromMenu);
    void takeTheNet(const roster::NetControlChoice& choice);
    void showManager(const roster::RosterPost& manager);
    void armIdentificationTimer();
    stations::LoadReport loadStationDatabase();
    void checkInTodaysNetControl(const stations::LoadReport& load, bool noticeShown);
    // The member panel, the Edit menu and the clicks that open the panel (main_window_entry.cpp).
    void buildStationEntry();
    // The callsign lookup on the unknown calls and its login (main_window_lookup.cpp).
    void buildLookup();
    void offerLookupLogin();
    void changeLookupLogin();
    // Birthdays, the identification reminder, the Help menu (main_window_reminders.cpp).
    void buildReminders();
    void remindOfClockChange();
    void remindOfToday(); // after the station load: today's birthdays and a holiday eve

    MainWindowServices m_s;
    stations::StationTable m_table;
    stations::StationFile m_file;
    session::RunningNet m_net;
    std::array<QAction*, kOptionEntries.size()> m_optionActions{};

    session::CheckInWidgets m_w; // the check-in controls, shared with their controller
    NetInfoWidgets m_info;
    session::CheckInController* m_checkIn = nullptr; // a child of the window
    QTimer* m_identificationTimer = nullptr;         // IDTimer; runs while the user is net control
    QPointer<roster::RosterWindow> m_roster;
    std::unique_ptr<SessionCommands> m_sessionCommands;
    bool m_loaded = false; // load() ran to its end
    std::unique_ptr<session::SessionPrintCommands> m_sessionPrint;
    std::unique_ptr<stations::DatabaseCommands> m_databaseCommands;
    session::SessionJournal m_journal;

    // Station entry
    stations::StationEditor m_editor{m_table, m_file, m_s.folders.systemFolder};
    stations::StationEntryController* m_entry = nullptr; // a child of the window
    // (end of station entry)
    lookup::LookupController* m_lookup = nullptr; // a child of the window

    // Reminders
    QListWidget* m_birthdays = nullptr; // lst2
    reminders::BirthdayTune* m_birthdayTune = nullptr;
    reminders::IdentificationReminder* m_identification = nullptr;
    // (end of reminders)
};

} // namespace corvalen::app
