#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/result.h"

#include <QString>

namespace corvalen::preamble {

// One of the net's two plain texts as it is printed.
struct TextPrintout {
    QString title;      // heads each page
    QString plainFile;  // the plain text, never the formatted copy
    int emptyLines = 0; // printed before the text
    QString pdfName;    // offered by Export to PDF
};

// "Preamble.txt" in the data folder after one empty line; "QtxInst.txt" after two.
TextPrintout preamblePrintout(const platform::Folders& folders);
TextPrintout instructionsPrintout(const platform::Folders& folders);

// The empty lines, then the file as it stands, line by line from column 1 (Windows-1252, CR LF or
// LF line ends). A missing or unreadable file gives the empty lines only.
void printTextPages(platform::PrintJob& job, const TextPrintout& text);

// File > Print > Preamble and Instructions, and their Export to PDF, in the printers' current font.
class TextPrintCommands {
public:
    TextPrintCommands(platform::Prompts& prompts, platform::Printers& printers,
                      const platform::Folders& folders, const platform::Clock& clock)
        : m_prompts(prompts), m_printers(printers), m_folders(folders), m_clock(clock) {}

    // Nothing without a printer. A printing failure is returned, not shown: the net's texts were
    // always printed without a word about faults.
    platform::Result print(const TextPrintout& text);

    // Asks for a PDF file in the sessions folder and writes the same pages into it; needs no
    // printer. Returns the file written, "" when none was (a failure has been shown).
    QString exportPdf(const TextPrintout& text);

private:
    platform::PrintHeading heading(const TextPrintout& text) const { return {text.title, m_clock.today()}; }

    platform::Prompts& m_prompts;
    platform::Printers& m_printers;
    const platform::Folders& m_folders;
    const platform::Clock& m_clock;
};

} // namespace corvalen::preamble
