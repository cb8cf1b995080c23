#include "platform/qt_printer.h"

#include "platform/durable_file.h"
#include "platform/short_date.h"

#include <optional>
#include <QBuffer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <vector>

namespace corvalen::platform {

namespace {

constexpr int kPdfResolution = 1200; // as a high-resolution printer, so columns fall alike
constexpr qreal kSmallestPoints = 6; // text kept on one line is not set smaller than this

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

// Where widths are measured before the job is rendered: a device at the PDF's resolution, the
// resolution of a good printer too.
const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kPdfResolution / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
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

// A piece of text placed on a page, in the page's printable area.
struct Placed {
    QPointF baseline;
    QFont font;
    QString text;
};
using Page = std::vector<Placed>;

// Keeps the document until its end and only then renders it, so that whatever goes wrong (no
// printer, a file that cannot be written) comes back from endDocument() as the one failure, and
// every page can say how many there are.
class QtPrintJob final : public PrintJob {
public:
    // On the printer `printerName` ("" for the default) when `pdfPath` is empty, else into that file.
    QtPrintJob(PrintHeading heading, QString printerName, QString pdfPath, QPageLayout layout, QFont font)
        : m_heading(std::move(heading)), m_printerName(std::move(printerName)), m_pdfPath(std::move(pdfPath)),
          m_layout(std::move(layout)), m_font(std::move(font)), m_columnFont(m_font) {}

    void setFont(const QFont& font) override {
        m_font = font;
        if (!m_printed) // columns are measured by the font the job starts with
            m_columnFont = font;
    }
    void printAt(int column, const QString& text) override { add({column, text, m_font}); }
    void printOnOneLine(int column, const QString& text) override { add({column, text, m_font, true}); }
    qreal widthInColumns(const QString& text) const override {
        return QFontMetricsF(m_font, &measuringDevice()).horizontalAdvance(text) / columnPixels();
    }
    qreal lineWidthInColumns() const override {
        return m_layout.paintRectPoints().width() * kPdfResolution / 72.0 / columnPixels();
    }
    void newLine() override {
        m_line.font = m_font;
        m_lines.push_back(std::move(m_line));
        m_line = {};
    }
    void repeatLineOnEveryPage() override {
        m_repeatedLine = m_lines.size();
        newLine();
    }
    Result endDocument() override;

private:
    void add(Piece piece) {
        m_printed = true;
        // No ligatures: "Traffic" must read back from the PDF as it was printed, and widths stay the
        // sum of the letters'.
        piece.font.setStyleStrategy(QFont::PreferNoShaping);
        m_line.pieces.push_back(std::move(piece));
    }
    std::vector<Page> layOut(QPaintDevice& device, const QRectF& body) const;
    Result render(QPagedPaintDevice& device, const QString& target) const;
    void drawHeadingAndFoot(QPainter& painter, QPaintDevice& device, const QRectF& page, int number,
                            int pages) const;
    QFont headingFont() const;
    qreal columnPixels() const { return columnWidth(QFontMetricsF(m_columnFont, &measuringDevice())); }

    PrintHeading m_heading;
    QString m_printerName;
    QString m_pdfPath;
    QPageLayout m_layout;
    QFont m_font;
    QFont m_columnFont;
    bool m_printed = false;
    std::optional<std::size_t> m_repeatedLine;
    Line m_line;
    std::vector<Line> m_lines;
};

Result QtPrintJob::endDocument() {
    if (!m_line.pieces.empty())
        newLine();
    if (m_pdfPath.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        if (!m_printerName.isEmpty()) {
            // The operator chose this printer: a printout that went to another one, or nowhere, in
            // its place would go unnoticed, and QPrinter says nothing when it does not know a name.
            if (!QPrinterInfo::availablePrinterNames().contains(m_printerName))
                return Result::failure(
                    QStringLiteral("the printer %1 is no longer installed").arg(m_printerName));
            printer.setPrinterName(m_printerName);
        }
        printer.setDocName(m_heading.title);
        if (!printer.isValid())
            return Result::failure(QStringLiteral("no printer to print on"));
        printer.setPageLayout(m_layout);
        return render(printer, printer.printerName());
    }
    // The PDF is made in memory and written whole through a temporary file: a full disk or a
    // vanished folder is a failure, and an older file of that name survives it.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(m_heading.title.isEmpty() ? QFileInfo(m_pdfPath).completeBaseName()
                                                  : m_heading.title);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(m_layout);
        if (const Result drawn = render(writer, m_pdfPath); !drawn)
            return drawn;
    }
    return saveWholeFile(m_pdfPath, pdf.data());
}

QFont QtPrintJob::headingFont() const {
    QFont f = m_columnFont;
    f.setBold(true);
    return f;
}

// Places the lines top to bottom in `body`, a new page whenever the next line would not fit. Text
// that would run past the right edge goes on at the same column on the following line, so nothing
// is cut off; text kept on one line is set smaller instead, on the line's baseline.
std::vector<Page> QtPrintJob::layOut(QPaintDevice& device, const QRectF& body) const {
    const qreal column = columnWidth(QFontMetricsF(m_columnFont, &device));
    std::vector<Page> pages(1);
    qreal y = 0;
    // Puts the line's pieces on the last page from `y` down; returns the top of its last row.
    const auto place = [&](const Line& line) {
        const qreal lineHeight = QFontMetricsF(line.font, &device).lineSpacing();
        qreal lowest = y; // a wrapped piece may take more than one line
        for (const Piece& piece : line.pieces) {
            const QFontMetricsF metrics(piece.font, &device);
            const qreal x = (piece.column - 1) * column;
            const qreal room = body.width() - x;
            if (piece.onOneLine) {
                const QFont fitted = fontToFit(piece.font, piece.text, room, &device);
                pages.back().push_back(
                    {body.topLeft() + QPointF(x, y + metrics.ascent()), fitted,
                     QFontMetricsF(fitted, &device).elidedText(piece.text, Qt::ElideRight, room)});
                continue;
            }
            qreal pieceY = y;
            QString rest = piece.text;
            while (!rest.isEmpty()) {
                const qsizetype fits = fittingLength(rest, metrics, room);
                pages.back().push_back(
                    {body.topLeft() + QPointF(x, pieceY + metrics.ascent()), piece.font, rest.left(fits)});
                rest = rest.mid(fits).trimmed();
                if (!rest.isEmpty())
                    pieceY += lineHeight;
            }
            lowest = std::max(lowest, pieceY);
        }
        return lowest;
    };
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        const Line& line = m_lines[n];
        const qreal lineHeight = QFontMetricsF(line.font, &device).lineSpacing();
        y = place(line) + lineHeight;
        if (y + lineHeight > body.height() && n + 1 < m_lines.size()) {
            pages.emplace_back();
            y = 0;
            if (m_repeatedLine && *m_repeatedLine < n) { // the repeated line heads the new page
                const Line& repeated = m_lines[*m_repeatedLine];
                y = place(repeated) + 2 * QFontMetricsF(repeated.font, &device).lineSpacing();
            }
        }
    }
    return pages;
}

// The title at the top left, the date at the top right, "Page n of m" centred at the foot.
void QtPrintJob::drawHeadingAndFoot(QPainter& painter, QPaintDevice& device, const QRectF& page, int number,
                                    int pages) const {
    const QFont font = headingFont();
    const QFontMetricsF metrics(font, &device);
    painter.setFont(font);
    painter.drawText(QPointF(page.left(), page.top() + metrics.ascent()), m_heading.title);
    if (m_heading.date.isValid()) {
        const QString date = shortDate(m_heading.date);
        painter.drawText(
            QPointF(page.right() - metrics.horizontalAdvance(date), page.top() + metrics.ascent()), date);
    }
    painter.setFont(m_columnFont);
    const QFontMetricsF footMetrics(m_columnFont, &device);
    const QString foot = QStringLiteral("Page %1 of %2").arg(number).arg(pages);
    painter.drawText(QPointF(page.center().x() - footMetrics.horizontalAdvance(foot) / 2,
                             page.bottom() - footMetrics.descent()),
                     foot);
}

Result QtPrintJob::render(QPagedPaintDevice& device, const QString& target) const {
    QPainter painter;
    if (!painter.begin(&device))
        return Result::failure(QStringLiteral("cannot start printing to %1").arg(target));
    const QRectF page(QPointF(0, 0),
                      QSizeF(device.pageLayout().paintRectPixels(device.logicalDpiX()).size()));
    QRectF body = page;
    const bool headed = !m_heading.title.isEmpty();
    if (headed) {
        // A line for the heading and one below it; a line for the foot and one above it.
        body.setTop(2 * QFontMetricsF(headingFont(), &device).lineSpacing());
        body.setBottom(page.bottom() - 2 * QFontMetricsF(m_columnFont, &device).lineSpacing());
    }
    const std::vector<Page> pages = layOut(device, body);
    bool failed = false;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (n > 0)
            failed = failed || !device.newPage();
        if (headed)
            drawHeadingAndFoot(painter, device, page, int(n + 1), int(pages.size()));
        for (const Placed& text : pages[n]) {
            painter.setFont(text.font);
            painter.drawText(text.baseline, text.text);
        }
    }
    if (!painter.end() || failed)
        return Result::failure(QStringLiteral("printing to %1 failed").arg(target));
    return Result::success();
}

} // namespace

QtPrinters::QtPrinters() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    setFont(font);
}

int QtPrinters::count() const {
    if (!m_count)
        m_count = static_cast<int>(QPrinterInfo::availablePrinters().size());
    return *m_count;
}

std::unique_ptr<PrintJob> QtPrinters::startOnPrinter(const PrintHeading& heading) {
    return std::make_unique<QtPrintJob>(heading, printerName(), QString(), pageLayout(), font());
}

std::unique_ptr<PrintJob> QtPrinters::startPdf(const QString& path, const PrintHeading& heading) {
    return std::make_unique<QtPrintJob>(heading, QString(), path, pageLayout(), font());
}

} // namespace corvalen::platform
