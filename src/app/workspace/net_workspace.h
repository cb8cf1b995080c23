#pragma once

#include "app/run_options.h"
#include "app/session_commands.h"
#include "platform/clock.h"
#include "platform/deferred_disk_sync.h"
#include "platform/expected.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "roster/roster.h"
#include "session/running_net.h"
#include "session/session_journal.h"
#include "session/station_line_edits.h"
#include "stations/station_edits.h"
#include "stations/station_file.h"
#include "stations/station_loader.h"
#include "stations/station_table.h"

#include <optional>
#include <QObject>

namespace corvalen::app {

struct WorkspaceServices {
    platform::Folders folders;
    platform::SettingsStore& settings;
    const platform::Clock& clock;
    platform::Prompts& prompts;
    platform::DiskSync* diskSync = nullptr; // the system's when null
};

// Who holds the net today, as the window heads it.
struct NetHeading {
    session::NetRole netControl;
    session::NetRole manager;
    bool alternate = false; // "ALT NET CONTROL": not the roster's post for today
    // What the roster window chose in this run, if anything.
    enum class RosterChoice { None, TodaysPost, OtherPost };
    RosterChoice rosterChoice = RosterChoice::None;
};

// The net without its windows: the station table and file, the running net and its journal, the
// options of this run, the session commands, the member edits, the start-up load, the roster's
// hand-over and the end of the net. Windows call it and show what its signals say; nothing here
// knows a widget.
class NetWorkspace : public QObject {
    Q_OBJECT
public:
    explicit NetWorkspace(WorkspaceServices services, QObject* parent = nullptr);
    ~NetWorkspace() override;

    stations::StationTable& table() { return m_table; }
    const stations::StationTable& table() const { return m_table; }
    const stations::StationFile& file() const { return m_file; }
    session::RunningNet& net() { return m_net; }
    const session::RunningNet& net() const { return m_net; }
    stations::StationEditor& editor() { return m_editor; }
    session::StationLineEdits& lineEdits() { return m_lineEdits; }
    RunOptions& options() { return m_options; }
    const RunOptions& options() const { return m_options; }
    SessionCommands& sessionCommands() { return m_sessionCommands; }
    const SessionCommands& sessionCommands() const { return m_sessionCommands; }
    const NetHeading& heading() const { return m_heading; }
    const session::SessionJournal& journal() const { return m_journal; }
    // Keeps station `slot`'s date from before the net in the journal, before something other
    // than a check-in here gives it today's date (a line logged at another position).
    platform::Result keepEarlierDate(int slot);

    // The start-up load, in the order the window runs it (it shows each step's outcome between
    // them). Each step gives the notices it has for the status line.
    //
    // Options (from the second start on), legacy keys, first-run fonts, the default roster.
    QStringList loadSettings();
    // Today's net control and manager from the stored roster.
    void takeTodaysRoster();
    // The station database, dated and purged; `membersChanged` follows.
    stations::LoadReport loadStations();
    // A session that did not end in order is offered back (the operator is asked); from here on
    // every change of the session is journalled. Each line's station is looked up again by its
    // call, since the database may have changed since the journal was written.
    QStringList restoreUnfinishedSession();
    // Today's net control is the first check-in, unless the option holds it back, the database
    // could not be read, or the day has no net control.
    std::optional<session::CheckInOutcome> checkInTodaysNetControl(const stations::LoadReport& load);

    // The one entry that checks a call in.
    session::CheckInOutcome checkIn(const QString& call);

    // The roster window's choice: a new net control and manager. With a call, the list starts
    // afresh with that call as its first check-in (check-ins not saved are offered to be saved
    // first, else kept in a numbered session file); a post without a call keeps the list, and the automatic
    // check-in is held off for this run.
    std::optional<session::CheckInOutcome> handOverTheNet(const roster::NetControlChoice& choice);
    void setManager(const roster::RosterPost& manager);
    // The station file was replaced under the running net (a backup restored): the table is loaded
    // again and each line of the session looks its station up anew; the session's saved state and
    // its journal follow.
    stations::LoadReport reloadStations();
    // The member panel added or deleted a station: `membersChanged` with the new count.
    void announceMembers() { emit membersChanged(m_table.memberCount()); }

    // File > Save, Save As and Open through the session commands; the journal is forgotten once
    // the session is saved (a notice when it cannot be removed).
    SaveOutcome saveSession(bool askForFile);
    OpenOutcome openSession();
    // "73": the session's questions; true when the net is over and the window is to close.
    bool endTheNet();
    // The orderly end without "73": an unsaved session stays in the journal for the next start.
    void closeWithoutEnd();

signals:
    // After every change of the running session, once it is made (and journalled).
    void sessionChanged(const corvalen::session::SessionChange& change);
    void headingChanged();
    void membersChanged(int members);
    // A failure to show on the status line that belongs to no command (the journal not written).
    void notice(const QString& text);
    // A notice that the check-in coming right after it does not replace (where a replaced list
    // went).
    void lastingNotice(const QString& text);

private:
    // A new net control's list replaces one that is not saved: the operator may save it first,
    // have it kept as a numbered session file, or keep the list. False: the list stays.
    bool offerToSaveBeforeRestart();
    static QString restoreQuestion(const session::JournalReplay& replay);
    // "No" to that question: the list goes to a numbered session file of today before it is
    // replaced, and the status line names the file. False when it could not be written (the
    // operator was told; the list stays).
    bool keepListBeforeRestart();
    // A list a new net control replaces (or replaced, given back by the restore) kept as a
    // numbered session file of today; the file's name.
    platform::Expected<QString> keepReplacedList(const session::SessionState& replaced);
    static QString replacedListNotice(int lines, const QString& fileName);
    void keepInJournal(const session::SessionChange& change);
    session::EarlierDate earlierDateOf(int slot) const;
    // The session with each line's station looked up again by its call in today's table (the
    // database may have changed since the lines were written).
    session::SessionState withTodaysSlots(session::SessionState session) const;
    void forgetJournalOnceSaved();
    void takeOpenedSessionsNetControl();

    WorkspaceServices m_s;
    // The station file's and the journal's: today's net control's check-in at the load waits for
    // one sync, its journal line's (made again at the next start, should a power cut take it).
    platform::DeferredDiskSync m_fileSync;
    platform::DeferredDiskSync m_journalSync;
    stations::StationTable m_table;
    stations::StationFile m_file;
    session::RunningNet m_net;
    stations::StationEditor m_editor;
    session::StationLineEdits m_lineEdits;
    session::SessionJournal m_journal;
    RunOptions m_options;
    SessionCommands m_sessionCommands;
    NetHeading m_heading;
    bool m_journalling = false; // the session is journalled from the restore question on
};

} // namespace corvalen::app
