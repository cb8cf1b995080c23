#pragma once

#include "platform/expected.h"
#include "platform/print_setup.h"

#include <functional>
#include <optional>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

namespace corvalen::platform {

// Shows the paper, orientation and margins of `printerName` ("" for the default printer), starting
// from `layout`: the layout chosen, nothing when cancelled, a failure when the printer cannot be
// set up.
using PaperSetup = std::function<Expected<std::optional<QPageLayout>>(
    const QString& printerName, const QPageLayout& layout, QWidget* parent)>;

// Qt's page set-up dialog for a QPrinter set to the printer.
Expected<std::optional<QPageLayout>> showPaperSetup(const QString& printerName, const QPageLayout& layout,
                                                    QWidget* parent);

// The print set-up form: the printer to print on, picked from those installed (the one chosen
// before, else the default printer, is picked when it opens), and a button to its paper set-up. OK
// takes what is picked; Cancel, or a paper set-up that fails (see error()), takes nothing.
class PrintSetupForm final : public QDialog {
public:
    PrintSetupForm(const QStringList& printerNames, const QString& defaultPrinter, const PrintSetup& current,
                   PaperSetup paperSetup, QWidget* parent = nullptr);

    PrintSetup setup() const;
    // Why the paper set-up failed; empty when it did not.
    QString error() const { return m_error; }

private:
    void setUpPaper();
    void showPaper();

    QComboBox* m_printer;
    QLabel* m_paper;
    QPageLayout m_layout;
    PaperSetup m_paperSetup;
    QString m_error;
};

} // namespace corvalen::platform
