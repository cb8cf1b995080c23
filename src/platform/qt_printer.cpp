#include "platform/qt_printer.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <vector>

namespace corvalen::platform {

namespace {

struct Piece {
    int column;
    QString text;
    QFont font;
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
    void newLine() override {
        m_line.font = m_font;
        m_lines.push_back(std::move(m_line));
        m_line = {};
    }
    Result endDocument() override;

private:
    Result render(QPrinter& printer) const;

    QString m_documentName;
    QString m_pdfPath;
    QFont m_font;
    Line m_line;
    std::vector<Line> m_lines;
};

Result QtPrintJob::endDocument() {
    if (!m_line.pieces.empty())
        newLine();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_documentName);
    if (!m_pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfPath);
    } else if (!printer.isValid()) {
        return Result::failure(QStringLiteral("no printer to print on"));
    }
    return render(printer);
}

Result QtPrintJob::render(QPrinter& printer) const {
    const QString target = m_pdfPath.isEmpty() ? printer.printerName() : m_pdfPath;
    QPainter painter;
    if (!painter.begin(&printer))
        return Result::failure(QStringLiteral("cannot start printing to %1").arg(target));
    const qreal pageHeight = printer.pageRect(QPrinter::DevicePixel).height();
    qreal y = 0;
    for (const Line& line : m_lines) {
        const qreal lineHeight = QFontMetricsF(line.font, &printer).lineSpacing();
        if (y > 0 && y + lineHeight > pageHeight) {
            if (!printer.newPage()) {
                painter.end();
                return Result::failure(QStringLiteral("cannot start a new page on %1").arg(target));
            }
            y = 0;
        }
        for (const Piece& piece : line.pieces) {
            const QFontMetricsF metrics(piece.font, &printer);
            painter.setFont(piece.font);
            const qreal x = (piece.column - 1) * metrics.averageCharWidth();
            painter.drawText(QPointF(x, y + metrics.ascent()), piece.text);
        }
        y += lineHeight;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return Result::failure(QStringLiteral("printing to %1 failed").arg(target));
    if (!m_pdfPath.isEmpty() && !QFileInfo::exists(m_pdfPath))
        return Result::failure(QStringLiteral("cannot write %1").arg(m_pdfPath));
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
