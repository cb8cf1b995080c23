#pragma once

#include "platform/clock.h"
#include "platform/expected.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "report/reported_sessions.h"
#include "session/running_net.h"
#include "stations/station_table.h"

#include <QString>

namespace corvalen::app {

struct SessionCommandServices {
    session::RunningNet& net;
    const stations::StationTable& table;
    platform::Prompts& prompts;
    const platform::Clock& clock;
    const platform::Folders& folders;
    platform::SettingsStore& settings;
};

enum class SaveOutcome {
    Saved,
    NothingToSave, // nothing changed since the last save
    Cancelled,     // the operator cancelled the dialog
    Failed,        // the file could not be written; the operator was told why
};

struct OpenOutcome {
    enum class Kind { Opened, Cancelled, Refused };
    Kind kind = Kind::Cancelled;
    QString reason; // why a file was refused, for the status line
};

// The File menu's session commands and the end of the net. The session itself is the
// RunningNet's; this class knows where it was saved and asks the operator's questions.
class SessionCommands {
public:
    explicit SessionCommands(SessionCommandServices services) : m_s(services) {}

    // Writes the session to the file of the last Save As or Open (asking for one when there is
    // none yet), when it changed since it was last saved.
    SaveOutcome save();
    // Asks for a file (offering today's name in the sessions folder) and writes the session to it.
    SaveOutcome saveAs();
    // Offers to save a changed session, asks for a file and, once the whole file has been read,
    // makes it the running session. A file that cannot be read leaves the running net untouched.
    OpenOutcome open();

    // The end of the net ("73"): offers to save the session and to add it to the month's totals.
    // True when the net is over and the program is to end; false when the operator cancelled (or
    // a failure was shown) and the net goes on.
    bool endOfNet();

    // A new list (a new net control): it has no file yet, so the next Save asks for one.
    void forgetFile() { m_fileName.clear(); }

    // The running session as the month's report knows it: its name (the file's, else today's
    // date), a fingerprint of its lines and traffic, and what it adds.
    report::SessionForReport sessionForReport() const;

    const QString& sessionFileName() const { return m_fileName; }
    // The opened file's date line, or the six-digit name Save As offered; "" until then.
    const QString& sessionDate() const { return m_sessionDate; }

private:
    enum class KeepEarlier { NothingToKeep, Kept, Replace, Cancelled };
    SaveOutcome writeTo(const QString& path);
    // A file at `path` holding check-ins this list lacks is kept as a numbered copy or replaced,
    // as the operator answers.
    KeepEarlier askToKeepEarlierFile(const QString& path);

    SessionCommandServices m_s;
    QString m_fileName;
    QString m_sessionDate;
};

// "<folder>/<name>-<n>.<ext>" with the first n from 1 that names no file yet.
QString numberedCopyOf(const QString& path);

// Writes `session` to the first numbered session file of `day` ("<yymmdd>-<n>.txt") free in
// `sessionsFolder` (made when missing); the file's name, or why it could not be written.
platform::Expected<QString> saveNumberedSessionFile(const QString& sessionsFolder, const QDate& day,
                                                    const session::SessionState& session);

} // namespace corvalen::app
