#include "platform/qt_printer.h"
#include "support/print_checks.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>

namespace corvalen::platform {
namespace {

const QFont kFont(QStringLiteral("DejaVu Sans Mono"), 10);

class QtPrinterTest : public ::testing::Test {
protected:
    QString pdf() const { return dir.path() + QStringLiteral("/out.pdf"); }

    QTemporaryDir dir;
    QtPrinters printers;
};

// A column is the font's average character width on the printer (the lowercase letters'; one width
// for this fixed-pitch font), so column 30 starts 29 widths to the right of column 1.
TEST_F(QtPrinterTest, AColumnIsTheAverageCharacterWidthOfThePrinterFont) {
    const auto job = printers.startPdf(pdf());
    job->setFont(kFont);
    job->printAt(1, QStringLiteral("LEFT"));
    job->printAt(30, QStringLiteral("RIGHT"));
    ASSERT_TRUE(job->endDocument().ok());

    QPrinter reference(QPrinter::HighResolution);
    const double widthInPoints =
        QFontMetricsF(kFont, &reference).averageCharWidth() * 72.0 / reference.resolution();
    const QList<testing::PdfWord> words = testing::pdfWords(pdf());
    ASSERT_EQ(words.size(), 2);
    EXPECT_NEAR(words[1].x - words[0].x, 29 * widthInPoints, 0.5);
    EXPECT_DOUBLE_EQ(words[1].y, words[0].y);
}

// No page is written past its bottom: a full page moves on to the next, every line kept in order.
TEST_F(QtPrinterTest, PagesBreakByThemselvesWhenFull) {
    constexpr int kLines = 200;
    const auto job = printers.startPdf(pdf());
    job->setFont(kFont);
    for (int n = 1; n <= kLines; ++n) {
        job->printAt(5, QStringLiteral("LINE%1").arg(n));
        job->newLine();
    }
    ASSERT_TRUE(job->endDocument().ok());

    const QList<QStringList> pages = testing::pdfPages(pdf());
    ASSERT_GT(pages.size(), 2);
    EXPECT_EQ(testing::pdfPageCount(pdf()), pages.size());
    QStringList lines;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p + 1 < pages.size()) {
            EXPECT_EQ(pages[p].size(), pages[0].size()) << "every page but the last is as full as the first";
        }
        lines << pages[p];
    }
    ASSERT_EQ(lines.size(), kLines);
    for (int n = 1; n <= kLines; ++n)
        EXPECT_EQ(lines[n - 1].trimmed(), QStringLiteral("LINE%1").arg(n));
}

TEST_F(QtPrinterTest, APdfThatCannotBeWrittenIsAFailure) {
    const QString path = dir.path() + QStringLiteral("/no such folder/out.pdf");
    const auto job = printers.startPdf(path);
    job->printAt(1, QStringLiteral("TEXT"));
    const Result r = job->endDocument();
    EXPECT_FALSE(r.ok());
    EXPECT_THAT(r.error().toStdString(), ::testing::HasSubstr(path.toStdString()));
}

// A station line is wider than the paper from column 30 on: what does not fit goes on below at the
// same column, so nothing of it is lost.
TEST_F(QtPrinterTest, TextPastTheRightEdgeGoesOnBelowAtItsColumn) {
    const QString longLine =
        QStringLiteral("1. KB7ABC MARGARETHA      12-25 NET CONTROL NORTH SPRINGFIELD HEIGHTS "
                       "12/31/2026 Picture END");
    const auto job = printers.startPdf(pdf());
    job->setFont(kFont);
    job->printAt(30, longLine);
    job->newLine();
    job->printAt(30, QStringLiteral("NEXT"));
    ASSERT_TRUE(job->endDocument().ok());

    testing::renderFirstPage(pdf(), testing::testOutputFolder() + QStringLiteral("/wrapped-line"));
    const QList<testing::PdfWord> words = testing::pdfWords(pdf());
    QStringList text;
    for (const auto& w : words)
        text << w.text;
    EXPECT_EQ(text.join(QLatin1Char(' ')).toStdString(),
              QString(longLine.simplified() + QStringLiteral(" NEXT")).toStdString());
    ASSERT_GE(words.size(), 3);
    EXPECT_GT(words.last().y, words[words.size() - 2].y);  // NEXT below the wrapped part
    EXPECT_NEAR(words.last().x, words.first().x, 0.5);     // and at the same column
    EXPECT_GT(words[words.size() - 2].y, words.first().y); // the line did wrap
}

} // namespace
} // namespace corvalen::platform
