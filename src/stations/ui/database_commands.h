#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/printer_commands.h"
#include "platform/prompts.h"
#include "stations/station_table.h"

#include <QFont>
#include <QPointer>
#include <QString>

class QWidget;

namespace corvalen::stations {

class SortWindow;

// The File menu's station listing commands: Display Database, PrintDatabase and Export to PDF for
// the database. Reads the table as it stands at each command.
class DatabaseCommands {
public:
    // `parent` owns the listing window; the printouts use the printers' current font.
    DatabaseCommands(platform::Prompts& prompts, platform::Printers& printers,
                     const platform::Folders& folders, const platform::Clock& clock,
                     const StationTable& table, QWidget* parent);

    // Asks whether to sort, then fills and shows frmSort without waiting; Cancel shows nothing.
    void displayDatabase();

    // Nothing at all when no printer is installed. Otherwise asks whether to sort before anything is
    // printed (Cancel prints nothing), then prints the listing; a failure shows the printer error.
    void printDatabase();

    // Asks whether to sort, then for a PDF file (in the sessions folder, offered as
    // "Database yymmdd.pdf" after today), and writes the pages the print would give. Needs no
    // printer. Returns the file written, "" when none was.
    QString exportDatabasePdf();

    // frmSort once Display Database has shown it; null before.
    SortWindow* sortWindow() const { return m_window; }

private:
    // Two empty lines, then the listing: what goes on paper and into the PDF alike.
    platform::PrintContent listing(bool sorted) const;
    // "STATION DATABASE" and today, at the top of every page.
    platform::PrintHeading heading() const;

    platform::Prompts& m_prompts;
    platform::Printers& m_printers;
    const platform::Folders& m_folders;
    const platform::Clock& m_clock;
    const StationTable& m_table;
    QWidget* m_parent;
    QPointer<SortWindow> m_window;
};

} // namespace corvalen::stations
