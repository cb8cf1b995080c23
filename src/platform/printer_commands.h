#pragma once

#include "platform/printer.h"
#include "platform/prompts.h"

#include <functional>
#include <QFont>
#include <QString>

namespace corvalen::platform {

// What a printout puts on paper, from the first line to the last; the caller's runner starts the
// document, sets the font and ends it.
using PrintContent = std::function<void(PrintJob&)>;

// The message every print command shows when printing fails; its answer is not used.
Message printerErrorMessage();

// Prints on the default printer. With no printer installed it does nothing and shows nothing; any
// failure shows printerErrorMessage(). Returns whether the document went out.
// Every page is headed by `heading`.
bool printOnPrinter(Printers& printers, Prompts& prompts, const PrintHeading& heading, const QFont& font,
                    const PrintContent& content);

// What "Export to PDF" offers in its save dialog.
struct PdfExport {
    QString folder;      // where the dialog opens; made when missing
    QString defaultName; // e.g. "240305.pdf"
};

// Asks for a PDF file and writes into it exactly what printOnPrinter() would print; works without
// any printer. A cancelled dialog does nothing; a name without ".pdf" gets it; a failure is shown.
// Returns the file written, "" when none was.
QString exportPdf(Printers& printers, Prompts& prompts, const PdfExport& where, const PrintHeading& heading,
                  const QFont& font, const PrintContent& content);

} // namespace corvalen::platform
