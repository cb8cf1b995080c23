#pragma once

#include "stations/station_record.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>

namespace corvalen::session {

// One line of the check-in list: the station it names and when it was logged. Every text made of
// a line (the list, the session file, the printout) comes from lineText(); nothing reads a line's
// fields back out of such a text.
struct CheckInLine {
    int slot = 0; // the station's slot in the table; 0 when the line names no station there
    QString call;
    QString name;
    QString birthday;
    QString status;
    QString city;
    QDateTime loggedAt; // invalid when not known (a line read from a session file)
    // A line read from a session file whose words after the call are not the four fields keeps
    // them as written (from the space after the call on), so it is saved again byte for byte.
    std::optional<QString> writtenAfterCall;

    bool operator==(const CheckInLine&) const = default;
};

// The line of a station logged at `at`.
CheckInLine checkInLineOf(const stations::StationRecord& station, int slot, QDateTime at);

// " CALL NAME BIRTHDAY STATUS CITY": the list's text (blank fields leave two spaces in a row);
// the call always starts at the second character.
QString lineText(const CheckInLine& line);

// A list line as a session file (or a journal of the first format) keeps it: leading spaces are
// dropped and the call is the first word. lineText() of the result is " " + the text without its
// leading spaces, whatever the text holds.
CheckInLine lineFromText(const QString& text, int slot = 0);

// The same, with the line's station looked up by `slotOf` (a call's slot, 0 when no station has
// it). A call may hold a blank where the station file was written by hand ("K7 AB"), which no
// split into words tells from the call K7 of a station named AB: the longest run of words that
// fits a call's width and names a station is the call; otherwise the first word is.
CheckInLine lineOfStation(const QString& text, const std::function<int(const QString&)>& slotOf);

// The same line naming the station by its new call (the station's call was changed).
CheckInLine withCall(CheckInLine line, QString call);

} // namespace corvalen::session
