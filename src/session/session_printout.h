#pragma once

#include "checkin_line.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/printer.h"
#include "platform/prompts.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <vector>

namespace corvalen::session {

// What the session printout shows.
struct SessionPrintout {
    std::vector<CheckInLine> lines; // the check-in list
    int checkIns = 0;               // the check-in count shown beside the list
    int traffic = 0;
    QString sessionDate; // the opened file's date or the Save As name; "" before either
    QDate today;         // heads the page when there is no session date yet
};

// The session on paper: three empty lines, the heading at column 30, an empty line, then each
// check-in numbered from 1 at column 30, its line at the one column after the widest number. The
// caller ends the document.
void printSessionPages(platform::PrintJob& job, const SessionPrintout& session);

// What heads each page: the net's session and the day it is printed.
platform::PrintHeading sessionHeading(const SessionPrintout& session);

// File > Print > Session and File > Export to PDF for the session, in the printers' current font.
class SessionPrintCommands {
public:
    SessionPrintCommands(platform::Prompts& prompts, platform::Printers& printers,
                         const platform::Folders& folders)
        : m_prompts(prompts), m_printers(printers), m_folders(folders) {}

    // Prints on the default printer; nothing at all when no printer is installed, the printer
    // error message when printing fails.
    void printSession(const SessionPrintout& session);

    // Writes the same pages to a PDF file the operator chooses in the sessions folder, offered as
    // the session file's name with ".pdf" ("240305.pdf"), or today's "yymmdd.pdf" before the session
    // has a file. Returns the file written, "" when none was.
    QString exportSessionPdf(const SessionPrintout& session, const QString& sessionFileName);

private:
    platform::Prompts& m_prompts;
    platform::Printers& m_printers;
    const platform::Folders& m_folders;
};

} // namespace corvalen::session
