#pragma once

#include "platform/result.h"

#include <memory>
#include <QDate>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <vector>

namespace corvalen::platform {

// A line-oriented print job, like the printer object the net's printouts were written for: text goes
// at a column of the current line, lines follow one another, and a page breaks by itself when it is
// full. Columns count from 1; a column is the average width of the lowercase
// letters of the job's font (for a fixed-pitch font, its one width), measured once from the font the
// job starts with, so that a later change of font never moves a column.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The font of the text printed from here on.
    virtual void setFont(const QFont& font) = 0;
    // Puts `text` on the current line starting at `column`; what runs past the right edge goes on
    // below at the same column, broken between words.
    virtual void printAt(int column, const QString& text) = 0;
    // The same, but the text stays on this one line: set smaller until it fits, and cut short with
    // an ellipsis only when even the smallest legible size is too wide. For what must not be broken
    // apart, such as a message's signature.
    virtual void printOnOneLine(int column, const QString& text) = 0;
    // The width of `text` in the current font, in columns: where a field that must line up with the
    // same field of other lines can start, whatever the font.
    virtual qreal widthInColumns(const QString& text) const = 0;
    // How many columns the paper's printable width holds.
    virtual qreal lineWidthInColumns() const = 0;
    // Ends the current line (an empty one when nothing was printed on it).
    virtual void newLine() = 0;
    // Ends the current line like newLine(), and prints it again, followed by an empty line, at the
    // top of every later page: a listing's column headings.
    virtual void repeatLineOnEveryPage() = 0;
    // Sends the document to the printer or writes the file; any failure on the way is reported here.
    virtual Result endDocument() = 0;
};

// What heads every page of a printout: its title at the left and the date at the right; the foot
// of each page then says "Page n of m". An empty title gives bare pages (no heading, no numbers).
struct PrintHeading {
    QString title; // also the document's name in the print queue
    QDate date;    // from the caller's clock
    bool operator==(const PrintHeading&) const = default;
};

// The paper every job starts from until page set-up chooses another: Letter, a quarter inch in.
QPageLayout defaultPageLayout();

// The installed printers, and where a print job goes. Also what a run keeps between print jobs, as a
// printer does: the print font, and the printer and page set-up chosen last.
class Printers {
public:
    virtual ~Printers() = default;
    // The number of printers installed; every print command does nothing when it is 0.
    virtual int count() const = 0;
    // A job on the printer chosen at page set-up; on the system's default printer until one is.
    virtual std::unique_ptr<PrintJob> startOnPrinter(const PrintHeading& heading) = 0;
    // A job that writes what would be printed to a PDF file at `path` (no printer needed).
    virtual std::unique_ptr<PrintJob> startPdf(const QString& path, const PrintHeading& heading) = 0;

    // The font the printouts of the net use (the report has its own); every later job reads it.
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    // The paper, orientation and margins every later job is laid out on.
    QPageLayout pageLayout() const { return m_pageLayout; }
    void setPageLayout(const QPageLayout& layout) { m_pageLayout = layout; }
    // The printer every later job on paper goes to; "" for the system's default printer.
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }

private:
    QFont m_font;
    QString m_printerName;
    QPageLayout m_pageLayout = defaultPageLayout();
};

// One piece of text on a printed line.
struct PrintedText {
    int column = 1;
    QString text;
    bool onOneLine = false; // printed with printOnOneLine()
    bool operator==(const PrintedText&) const = default;
};

using PrintedLine = std::vector<PrintedText>;

} // namespace corvalen::platform
