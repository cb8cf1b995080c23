/*
 * Records print jobs for tests: each started job adds a RecordedDocument that the job, sharing it,
 * fills line by line.
 */
#include "platform/recording_printer.h"

namespace corvalen::platform {

std::unique_ptr<PrintJob> RecordingPrinters::startOnPrinter(const PrintHeading& heading) {
    // A printer job is recorded as a PDF job with an empty path, then given the printer's name.
    auto job = startPdf(QString(), heading);
    documents.back()->printerName = printerName();
    return job;
}

std::unique_ptr<PrintJob> RecordingPrinters::startPdf(const QString& path, const PrintHeading& heading) {
    auto document = std::make_shared<RecordedDocument>();
    document->pdfPath = path;
    document->heading = heading;
    document->pageLayout = pageLayout();
    document->columnsPerLine = columnsPerLine;
    documents.push_back(document);
    return std::make_unique<RecordingPrintJob>(document, failAtEnd);
}

void RecordingPrintJob::newLine() {
    m_document->lines.push_back(std::move(m_line));
    // Clearing after the move leaves the line empty whatever the moved-from vector held.
    m_line.clear();
}

Result RecordingPrintJob::endDocument() {
    if (!m_line.empty())
        newLine();
    m_document->ended = true;
    if (m_failAtEnd)
        return Result::failure(QStringLiteral("the printer is out of paper"));
    return Result::success();
}

} // namespace corvalen::platform
