#pragma once

#include "platform/printer.h"

#include <memory>
#include <optional>
#include <vector>

namespace corvalen::platform {

// What a recorded job printed, line by line: the printer or the PDF path it went to, the pieces of
// text with their columns, and whether the document was ended.
struct RecordedDocument {
    QString pdfPath;     // "" for a job on the printer
    QString printerName; // the printer a job on the printer went to ("" for the default printer)
    PrintHeading heading;
    QPageLayout pageLayout;    // the printers' page set-up when the job started
    qreal columnsPerLine = 96; // the printable width: Letter at ten characters an inch
    std::vector<PrintedLine> lines;
    std::optional<std::size_t> repeatedLine; // the index in `lines` of the line every page repeats
    QFont font;
    bool ended = false;
};

// Printers for tests: keeps every job it starts, in order. `installed` is what count() says;
// `failAtEnd` makes each job's end of document fail as a printer fault would.
class RecordingPrinters final : public Printers {
public:
    int count() const override { return installed; }
    std::unique_ptr<PrintJob> startOnPrinter(const PrintHeading& heading) override;
    std::unique_ptr<PrintJob> startPdf(const QString& path, const PrintHeading& heading) override;

    int installed = 1;
    bool failAtEnd = false;
    qreal columnsPerLine = 96; // what each job says its paper holds
    std::vector<std::shared_ptr<RecordedDocument>> documents;
};

// A job that records instead of printing; a line left open at the end of the document is kept.
class RecordingPrintJob final : public PrintJob {
public:
    RecordingPrintJob(std::shared_ptr<RecordedDocument> document, bool failAtEnd)
        : m_document(std::move(document)), m_failAtEnd(failAtEnd) {}

    void setFont(const QFont& font) override { m_document->font = font; }
    void printAt(int column, const QString& text) override { m_line.push_back({column, text}); }
    void printOnOneLine(int column, const QString& text) override { m_line.push_back({column, text, true}); }
    // One column a character, as on a fixed-pitch printer.
    qreal widthInColumns(const QString& text) const override { return qreal(text.size()); }
    qreal lineWidthInColumns() const override { return m_document->columnsPerLine; }
    void newLine() override;
    void repeatLineOnEveryPage() override {
        m_document->repeatedLine = m_document->lines.size();
        newLine();
    }
    Result endDocument() override;

private:
    std::shared_ptr<RecordedDocument> m_document;
    PrintedLine m_line;
    bool m_failAtEnd;
};

} // namespace corvalen::platform
