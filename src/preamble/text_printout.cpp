/*
 * Prints the preamble or the instructions from their plain file. The two factory functions name
 * the file and heading of each text. printTextPages writes the blank lines and the file's lines to
 * a print job, which print() sends to a printer and exportPdf() to a PDF.
 */
#include "preamble/text_printout.h"

#include "platform/printer_commands.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QRegularExpression>

namespace corvalen::preamble {

TextPrintout preamblePrintout(const platform::Folders& folders) {
    return {QStringLiteral("PREAMBLE"), folders.dataFolder + QStringLiteral("Preamble.txt"), 1,
            QStringLiteral("Preamble.pdf")};
}

TextPrintout instructionsPrintout(const platform::Folders& folders) {
    return {QStringLiteral("INSTRUCTIONS"), folders.dataFolder + QStringLiteral("QtxInst.txt"), 2,
            QStringLiteral("QtxInst.pdf")};
}

void printTextPages(platform::PrintJob& job, const TextPrintout& text) {
    // The blank lines come first and are printed even when the file cannot be opened.
    for (int i = 0; i < text.emptyLines; ++i)
        job.newLine();
    QFile file(text.plainFile);
    if (!file.open(QIODevice::ReadOnly))
        return; // nothing to print but the empty lines
    QString content = platform::fromWindows1252(file.readAll());
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Any of the three line-end styles splits lines: "A\r\nB\r\n" gives "A", "B" and a trailing
    // empty piece.
    QStringList lines = content.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (const QString& line : lines) {
        // An empty line only advances the page.
        if (!line.isEmpty())
            job.printAt(1, line);
        job.newLine();
    }
}

platform::Result TextPrintCommands::print(const TextPrintout& text) {
    // With no printer set up, nothing is printed and success is reported.
    if (m_printers.count() == 0)
        return platform::Result::success();
    const auto job = m_printers.startOnPrinter(heading(text));
    job->setFont(m_printers.font());
    printTextPages(*job, text);
    return job->endDocument();
}

QString TextPrintCommands::exportPdf(const TextPrintout& text) {
    return platform::exportPdf(m_printers, m_prompts, {m_folders.sessionsFolder, text.pdfName}, heading(text),
                               m_printers.font(),
                               [&text](platform::PrintJob& job) { printTextPages(job, text); });
}

} // namespace corvalen::preamble
