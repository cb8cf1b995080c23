#pragma once

#include "platform/printer.h"
#include "stations/station_table.h"

#include <functional>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvalen::stations {

// The station's fields joined by single spaces, an empty field still giving its space:
// "W1AW JOHN  NET CONTROL NEWINGTON 03/05/2024" for a station without a birthday.
QString stationLine(const StationRecord& station);

// The slots the listings show, in slot order: from slot 1 up to the end marker (never past the
// table), free slots left out.
std::vector<int> listedSlots(const StationTable& table);

// One line of a listing and the slot it shows.
struct ListingLine {
    int slot = 0;
    QString text;
};

// Sorted as the listing window's sorting list box does: the whole line, letters compared without
// regard to case; lines that compare equal stay in slot order. Each line keeps its own slot, so two
// stations sharing a call each appear once, with their own fields.
void sortListing(std::vector<ListingLine>& lines);

// The display window's lists: `sortingBuffer` is the hidden sorted list (empty when unsorted),
// `shown` the visible one.
struct DatabaseDisplay {
    QStringList sortingBuffer;
    QStringList shown;
};
DatabaseDisplay databaseDisplay(const StationTable& table, bool sorted);

// Whether the station with this call has a picture.
using HasPicture = std::function<bool(const QString& call)>;

// The printed listing's column headings, one for each field.
QStringList listingHeadings();

// Prints the listing from the current line on: the column headings (repeated at the top of every
// page), then each station from column
// 30 (its number, the station line's fields and "Picture" when it has one, each field at its own
// column measured in the job's font so fields line up whatever the font), followed by an empty line;
// the caller starts and ends the document.
void printDatabaseListing(platform::PrintJob& job, const StationTable& table, bool sorted,
                          const HasPicture& hasPicture);

} // namespace corvalen::stations
