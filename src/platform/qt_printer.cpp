#include "platform/qt_printer.h"

#include "platform/durable_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <vector>

namespace corvalen::platform {

namespace {

constexpr int kPdfResolution = 1200;     // as a high-resolution printer, so columns fall alike
constexpr qreal kPdfMarginInches = 0.25; // about what a printer cannot reach anyway
constexpr qreal kSmallestPoints = 6;     // text kept on one line is not set smaller than this

// How much of `text` goes on one line of `width`: the most that fits, ending at a space when one
// can end it there; at least one character, so a column past the edge still prints.
qsizetype fittingLength(const QString& text, const QFontMetricsF& metrics, qreal width) {
    qsizetype n = text.size();
    while (n > 1 && metrics.horizontalAdvance(text.left(n)) > width)
        --n;
    if (n < text.size()) { // break between words where there is a space to break at
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '), n - 1);
        if (space > 0)
            n = space + 1;
    }
    return n;
}

// A column is the average width of the lowercase letters, the measure the line printers' fonts were
// laid out by. (Qt's averageCharWidth() averages every glyph of the font; for a proportional face
// such as Times it comes out a quarter wider, and the report's date at column 97 fell off the paper.)
// For a fixed-pitch font both are the one width.
qreal columnWidth(const QFontMetricsF& metrics) {
    qreal sum = 0;
    for (char c = 'a'; c <= 'z'; ++c)
        sum += metrics.horizontalAdvance(QLatin1Char(c));
    return sum / 26;
}

// `font` made small enough for `text` to fit `width`, but not below kSmallestPoints; unchanged
// when the text fits as it is (or the font's size is not in points).
QFont fontToFit(QFont font, const QString& text, qreal width, QPaintDevice* device) {
    qreal points = font.pointSizeF();
    const qreal natural = QFontMetricsF(font, device).horizontalAdvance(text);
    if (natural <= width || points <= 0)
        return font;
    points = std::max(kSmallestPoints, points * width / natural);
    font.setPointSizeF(points);
    // Widths do not shrink exactly in proportion to the size (hinting, rounding): step on down.
    while (points > kSmallestPoints && QFontMetricsF(font, device).horizontalAdvance(text) > width) {
        points = std::max(kSmallestPoints, points - 0.25);
        font.setPointSizeF(points);
    }
    return font;
}

struct Piece {
    int column;
    QString text;
    QFont font;
    bool onOneLine = false;
};

struct Line {
    std::vector<Piece> pieces;
    QFont font; // sets the line's height
};

// Keeps the document until its end and only then renders it, so that whatever goes wrong (no
// printer, a file that cannot be written) comes back from endDocument() as the one failure.
class QtPrintJob final : public PrintJob {
public:
    QtPrintJob(QString documentName, QString pdfPath)
        : m_documentName(std::move(documentName)), m_pdfPath(std::move(pdfPath)),
          m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
        m_font.setPointSize(10);
    }

    void setFont(const QFont& font) override { m_font = font; }
    void printAt(int column, const QString& text) override {
        m_line.pieces.push_back({column, text, m_font});
    }
    void printOnOneLine(int column, const QString& text) override {
        m_line.pieces.push_back({column, text, m_font, true});
    }
    void newLine() override {
        m_line.font = m_font;
        m_lines.push_back(std::move(m_line));
        m_line = {};
    }
    Result endDocument() override;

private:
    Result render(QPagedPaintDevice& device, const QString& target) const;

    QString m_documentName;
    QString m_pdfPath;
    QFont m_font;
    Line m_line;
    std::vector<Line> m_lines;
};

Result QtPrintJob::endDocument() {
    if (!m_line.pieces.empty())
        newLine();
    if (m_pdfPath.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_documentName);
        if (!printer.isValid())
            return Result::failure(QStringLiteral("no printer to print on"));
        return render(printer, printer.printerName());
    }
    // The PDF is made in memory and written whole through a temporary file: a full disk or a
    // vanished folder is a failure, and an older file of that name survives it.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(m_documentName);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QPageSize::Letter)); // the net's paper
        writer.setPageMargins(
            QMarginsF(kPdfMarginInches, kPdfMarginInches, kPdfMarginInches, kPdfMarginInches),
            QPageLayout::Inch);
        if (const Result drawn = render(writer, m_pdfPath); !drawn)
            return drawn;
    }
    return saveWholeFile(m_pdfPath, pdf.data());
}

// Draws the lines top to bottom, a new page whenever the next line would not fit. Text that would
// run past the right edge goes on at the same column on the following line, so nothing is cut off;
// text kept on one line is set smaller instead, on the line's baseline.
Result QtPrintJob::render(QPagedPaintDevice& device, const QString& target) const {
    QPainter painter;
    if (!painter.begin(&device))
        return Result::failure(QStringLiteral("cannot start printing to %1").arg(target));
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal pageHeight = page.height();
    const qreal pageWidth = page.width();
    qreal y = 0;
    bool failed = false;
    const auto nextLine = [&](qreal lineHeight) {
        y += lineHeight;
        if (y + lineHeight > pageHeight) {
            failed = failed || !device.newPage();
            y = 0;
        }
    };
    for (const Line& line : m_lines) {
        const qreal lineHeight = QFontMetricsF(line.font, &device).lineSpacing();
        qreal lowest = y; // a wrapped piece may take more than one line
        for (const Piece& piece : line.pieces) {
            const QFontMetricsF metrics(piece.font, &device);
            painter.setFont(piece.font);
            const qreal x = (piece.column - 1) * columnWidth(metrics);
            if (piece.onOneLine) {
                const QFont fitted = fontToFit(piece.font, piece.text, pageWidth - x, &device);
                painter.setFont(fitted);
                painter.drawText(
                    QPointF(x, y + metrics.ascent()),
                    QFontMetricsF(fitted, &device).elidedText(piece.text, Qt::ElideRight, pageWidth - x));
                continue;
            }
            qreal pieceY = y;
            QString rest = piece.text;
            while (!rest.isEmpty()) {
                const qsizetype fits = fittingLength(rest, metrics, pageWidth - x);
                painter.drawText(QPointF(x, pieceY + metrics.ascent()), rest.left(fits));
                rest = rest.mid(fits).trimmed();
                if (!rest.isEmpty())
                    pieceY += lineHeight;
            }
            lowest = std::max(lowest, pieceY);
        }
        y = lowest;
        nextLine(lineHeight);
    }
    if (!painter.end() || failed)
        return Result::failure(QStringLiteral("printing to %1 failed").arg(target));
    return Result::success();
}

} // namespace

QtPrinters::QtPrinters() : m_count(static_cast<int>(QPrinterInfo::availablePrinters().size())) {}

std::unique_ptr<PrintJob> QtPrinters::startOnPrinter(const QString& documentName) {
    return std::make_unique<QtPrintJob>(documentName, QString());
}

std::unique_ptr<PrintJob> QtPrinters::startPdf(const QString& path) {
    return std::make_unique<QtPrintJob>(QFileInfo(path).completeBaseName(), path);
}

} // namespace corvalen::platform
