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
    const auto job = printers.startPdf(pdf(), {});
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
    const auto job = printers.startPdf(pdf(), {});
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

// The page set-up chosen last is what a job starts from: a landscape Letter page is 792 by 612
// points. With a heading, every page shows its title, its date and its number out of the whole.
TEST_F(QtPrinterTest, AJobTakesThePageSetUpAndHeadsAndNumbersEveryPage) {
    QPageLayout landscape = printers.pageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    printers.setPageLayout(landscape);
    const auto job = printers.startPdf(pdf(), {QStringLiteral("NET LIST"), QDate(2024, 3, 5)});
    job->setFont(kFont);
    for (int n = 1; n <= 100; ++n) {
        job->printAt(1, QStringLiteral("LINE%1").arg(n));
        job->newLine();
    }
    ASSERT_TRUE(job->endDocument().ok());

    EXPECT_THAT(testing::popplerOutput(QStringLiteral("pdfinfo"), {pdf()}).toStdString(),
                ::testing::HasSubstr("792 x 612 pts"));
    const QList<QStringList> pages = testing::pdfPages(pdf());
    ASSERT_GE(pages.size(), 2);
    QStringList lines;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].first().simplified(), QStringLiteral("NET LIST 3/5/2024"));
        EXPECT_EQ(pages[p].last().simplified(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()));
        lines << pages[p].mid(1, pages[p].size() - 2);
    }
    ASSERT_EQ(lines.size(), 100); // no line lost under a heading or a page number
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("LINE100"));
}

TEST_F(QtPrinterTest, APdfThatCannotBeWrittenIsAFailure) {
    const QString path = dir.path() + QStringLiteral("/no such folder/out.pdf");
    const auto job = printers.startPdf(path, {});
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
    const auto job = printers.startPdf(pdf(), {});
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

// Text kept on one line never goes on below: too wide for the paper it is set smaller, all of it on
// the line; wider than even the smallest size allows, it is cut short with an ellipsis.
TEST_F(QtPrinterTest, TextKeptOnOneLineIsSetSmallerOrCutShortButNeverBroken) {
    const QString wide =
        QStringLiteral("TRAFFIC   COUNT   4   73  BARTHOLOMEW MAXIMILIAN FITZGERALD  KF7SAM");
    const QString tooWide = QStringLiteral("WORD ").repeated(200) + QStringLiteral("KF7SAM");
    const auto job = printers.startPdf(pdf(), {});
    job->setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
    job->printOnOneLine(30, wide);
    job->newLine();
    job->printOnOneLine(30, tooWide);
    job->newLine();
    job->printAt(30, QStringLiteral("NEXT"));
    ASSERT_TRUE(job->endDocument().ok());

    testing::renderFirstPage(pdf(), testing::testOutputFolder() + QStringLiteral("/one-line"));
    const QList<testing::PdfWord> words = testing::pdfWords(pdf());
    const qsizetype wideWords = wide.simplified().count(QLatin1Char(' ')) + 1;
    ASSERT_GT(words.size(), wideWords + 2);
    QStringList first;
    for (qsizetype i = 0; i < wideWords; ++i) {
        first << words[i].text;
        EXPECT_DOUBLE_EQ(words[i].y, words[0].y) << words[i].text.toStdString();
    }
    EXPECT_EQ(first.join(QLatin1Char(' ')), wide.simplified());    // all of it, on its one line
    constexpr double kRightEdgePoints = (8.5 - 0.25) * 72;         // Letter, less the margin
    EXPECT_LE(words[wideWords - 1].right, kRightEdgePoints + 0.5); // and on the paper

    const testing::PdfWord& next = words.last();
    EXPECT_EQ(next.text, QStringLiteral("NEXT"));
    const qsizetype cutStart = wideWords;
    EXPECT_GT(words[cutStart].y, words[0].y);
    for (qsizetype i = cutStart; i + 1 < words.size(); ++i)
        EXPECT_DOUBLE_EQ(words[i].y, words[cutStart].y) << words[i].text.toStdString();
    EXPECT_TRUE(words[words.size() - 2].text.endsWith(QChar(0x2026))); // "…" where it was cut
    EXPECT_GT(next.y, words[cutStart].y);                              // and the next line below
}

} // namespace
} // namespace corvalen::platform
