// The print set-up form: which printer it opens on, and what OK gives back after the paper set-up
// of the printer picked.
#include "platform/print_setup_form.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

namespace corvalen::platform {
namespace {

const QStringList kPrinters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

QPageLayout landscape() {
    QPageLayout layout = defaultPageLayout();
    layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

// What the paper set-up was asked, and its answer.
struct PaperSetupScript {
    PaperSetup step() {
        return [this](const QString& printerName, const QPageLayout& layout, QWidget*) {
            askedFor = printerName;
            startedFrom = layout;
            return answer;
        };
    }
    Expected<std::optional<QPageLayout>> answer = std::optional<QPageLayout>();
    QString askedFor;
    QPageLayout startedFrom;
};

QComboBox* printerBox(PrintSetupForm& form) {
    return form.findChild<QComboBox*>(QStringLiteral("cboPrinter"));
}

TEST(PrintSetupForm, OpensOnThePrinterChosenBeforeElseTheDefault) {
    const struct {
        const char* chosen;
        const char* defaultPrinter;
        const char* picked;
    } cases[] = {
        {"", "B", "B"},     // none chosen yet: the default
        {"C", "B", "C"},    // the one chosen before
        {"Gone", "B", "B"}, // the one chosen before has been removed
        {"", "", "A"},      // no default either: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        PaperSetupScript paper;
        PrintSetupForm form(kPrinters, QLatin1String(c.defaultPrinter),
                            {QLatin1String(c.chosen), defaultPageLayout()}, paper.step());
        ASSERT_NE(printerBox(form), nullptr);
        EXPECT_EQ(printerBox(form)->currentText(), QLatin1String(c.picked));
        EXPECT_EQ(printerBox(form)->count(), kPrinters.size());
    }
}

// The paper set-up is for the printer picked, from the layout held; what it chooses, and the
// printer, are what OK gives back. A paper set-up cancelled keeps the layout.
TEST(PrintSetupForm, OkGivesThePrinterPickedAndThePaperSetUpForIt) {
    PaperSetupScript paper;
    PrintSetupForm form(kPrinters, QStringLiteral("A"), {QString(), defaultPageLayout()}, paper.step());
    form.open();
    auto* box = printerBox(form);
    auto* paperButton = form.findChild<QPushButton*>(QStringLiteral("cmdPaper"));
    ASSERT_NE(paperButton, nullptr);
    EXPECT_EQ(box->accessibleName(), QStringLiteral("Printer"));

    box->setCurrentIndex(1);
    paper.answer = std::optional<QPageLayout>(landscape());
    paperButton->click();
    EXPECT_EQ(paper.askedFor, QStringLiteral("B"));
    EXPECT_EQ(paper.startedFrom.orientation(), QPageLayout::Portrait);

    paper.answer = std::optional<QPageLayout>(); // cancelled
    paperButton->click();
    EXPECT_EQ(paper.startedFrom.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(form.isVisible());

    form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    const PrintSetup setup = form.setup();
    EXPECT_EQ(setup.printerName, QStringLiteral("B"));
    EXPECT_EQ(setup.layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(setup.layout.pageSize().id(), QPageSize::Letter);
    EXPECT_TRUE(form.error().isEmpty());
}

// A printer whose paper cannot be set up ends the form with the reason, for the caller to show.
TEST(PrintSetupForm, APaperSetUpThatFailsEndsTheFormWithTheReason) {
    PaperSetupScript paper;
    paper.answer =
        Expected<std::optional<QPageLayout>>::failure(QStringLiteral("the printer B cannot be set up"));
    PrintSetupForm form(kPrinters, QStringLiteral("B"), {QString(), defaultPageLayout()}, paper.step());
    form.open();
    form.findChild<QPushButton*>(QStringLiteral("cmdPaper"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.error(), QStringLiteral("the printer B cannot be set up"));
}

} // namespace
} // namespace corvalen::platform
