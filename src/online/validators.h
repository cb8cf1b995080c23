#pragma once

#include "platform/expected.h"
#include "platform/result.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// Checks of what the distribution server sends, each made on the whole body before anything local
// changes. A server is often a cheap hosting account: an error page with status 200, a parking page
// or a half-uploaded file is an ordinary morning, so each check says why a body is refused.
namespace corvalen::online {

// The build number of "updates/build.txt": digits separated by single dots ("7.8.4"), blanks and
// line ends around it ignored. Anything else is refused (and so means "no update").
platform::Expected<QString> checkBuildNumber(const QByteArray& body);

// The sizes a program of this net can have: smaller is a stump or a page, larger is not ours.
inline constexpr qint64 kSmallestProgram = 8 * 1024;
inline constexpr qint64 kLargestProgram = qint64(128) << 20;

// A downloaded program: an executable for this system by its header (ELF on Linux, PE on
// Windows) and of a plausible size.
platform::Result checkExecutable(const QByteArray& body);
// The same for the other system's format, so each can be tested anywhere.
enum class ExecutableFormat { Elf, Pe };
platform::Result checkExecutable(const QByteArray& body, ExecutableFormat format);

inline constexpr qint64 kLargestNetText = 1024 * 1024;

// The preamble or the instructions: text without NUL bytes, not an HTML or XML page, not empty,
// at most 1 MB.
platform::Result checkNetText(const QByteArray& body);

// What a station file that passed its check holds.
struct StationFileSummary {
    int records = 0;     // whole 72-byte records in the file
    int endRecord = 0;   // the record number of the end marker (1..1000)
    int memberCount = 0; // stations before the end marker
};

// A station database as a whole: whole 72-byte records without control bytes, the end marker
// among the first 1000 records, and most stations' last check-ins dates or blank (`today` places
// two-digit years).
platform::Expected<StationFileSummary> checkStationFile(const QByteArray& body, const QDate& today);

// A date file of the server ("updates/dBupdate.txt" and the like): its date, or nothing when the
// body is no date; an unknown date never counts as newer than anything.
std::optional<QDate> checkServerDate(const QByteArray& body, const QDate& today);

} // namespace corvalen::online
