#pragma once

#include "platform/expected.h"
#include "platform/result.h"
#include "session_state.h"
#include "stations/station_table.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QString>

namespace corvalen::session {

// The most list lines a session file may announce: every line is a different station of a table
// of 1000 slots. A larger count is a garbled file, not a net.
inline constexpr int kMaxSessionFileLines = stations::kMaxRecords;

// The most bytes a session file may hold: a net of 1,000 lines is well under 100 KB. A larger file
// is refused before it is read.
inline constexpr qint64 kMaxSessionFileBytes = 512 * 1024;

// The longest line a session file may hold: a list line is under a hundred characters.
inline constexpr int kMaxSessionLineBytes = 1024;

// The session file: Windows-1252 text, CR LF after every line. Line 1 the number of list lines
// that follow, line 2 the traffic count, line 3 the save date ("3/5/2024"), then the check-in
// list lines as shown (each begins with a space). A list line ending in "-" is left out, and the
// count on line 1 is the number of lines actually written, so the file always reads back whole.
QByteArray encodeSessionFile(const SessionState& session, const QDate& savedOn);

// Writes the session file through a temporary file and an atomic rename.
platform::Result saveSessionFile(const QString& path, const SessionState& session, const QDate& savedOn);

// What a session file holds.
struct SessionFileContents {
    SessionState session; // lines as read (leading spaces dropped), each line's slot looked up
    int checkInCount = 0; // line 1
    QString sessionDate;  // line 3 as written, the date the print heading shows
};

// Either the contents or, when the file cannot be a whole session, why not (for the status line).
using SessionFileRead = platform::Expected<SessionFileContents>;

// The bytes of the session file at `path`, or why they were not read: anything but a regular file,
// and a file larger than kMaxSessionFileBytes, is refused by name before a byte of it is read.
platform::Expected<QByteArray> readSessionFileBytes(const QString& path);

// Reads a session file whole before anything is handed back: an empty, cut or garbled file gives
// only an error, so the running list is never swapped for half a session. Text files hold no NUL
// bytes and no line longer than kMaxSessionLineBytes: such a file is refused. Each list line is taken
// whole (a comma in a city does not cut it); its station is the first slot below the table's end
// whose call is the line's first word, 0 when none. CR LF and bare LF line ends both read.
SessionFileRead readSessionFile(const QByteArray& bytes, const stations::StationTable& table);

// "yymmdd.txt": the file a net saved on that date goes to (5 March 2024 -> "240305.txt").
QString sessionFileNameOf(const QDate& date);

// "yymmdd": the session date Save As offers as the file name.
QString sessionDateOf(const QDate& date);

} // namespace corvalen::session
