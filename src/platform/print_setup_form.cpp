#include "platform/print_setup_form.h"

#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::platform {

Expected<std::optional<QPageLayout>> showPaperSetup(const QString& printerName, const QPageLayout& layout,
                                                    QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    // A name the print system does not know leaves no printer of that name to set up.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return Expected<std::optional<QPageLayout>>::failure(
            QStringLiteral("the printer %1 cannot be set up").arg(printerName));
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::optional<QPageLayout>();
    return std::optional<QPageLayout>(printer.pageLayout());
}

PrintSetupForm::PrintSetupForm(const QStringList& printerNames, const QString& defaultPrinter,
                               const PrintSetup& current, PaperSetup paperSetup, QWidget* parent)
    : QDialog(parent), m_printer(new QComboBox(this)), m_paper(new QLabel(this)), m_layout(current.layout),
      m_paperSetup(std::move(paperSetup)) {
    setObjectName(QStringLiteral("dlgPrintSetup"));
    setWindowTitle(QStringLiteral("Print Setup"));

    m_printer->setObjectName(QStringLiteral("cboPrinter"));
    m_printer->setAccessibleName(QStringLiteral("Printer"));
    m_printer->addItems(printerNames);
    // The printer chosen before, if it is still there; else the default one.
    int picked = printerNames.indexOf(current.printerName);
    if (current.printerName.isEmpty() || picked < 0)
        picked = printerNames.indexOf(defaultPrinter);
    m_printer->setCurrentIndex(std::max(picked, 0));

    auto* caption = new QLabel(QStringLiteral("&Printer:"), this);
    caption->setObjectName(QStringLiteral("lblPrinter"));
    caption->setBuddy(m_printer);
    m_paper->setObjectName(QStringLiteral("lblPaper"));
    auto* paperButton = new QPushButton(QStringLiteral("P&aper and Margins..."), this);
    paperButton->setObjectName(QStringLiteral("cmdPaper"));
    connect(paperButton, &QPushButton::clicked, this, &PrintSetupForm::setUpPaper);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(caption, m_printer);
    form->addRow(QStringLiteral("Paper:"), m_paper);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(paperButton, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    showPaper();
}

PrintSetup PrintSetupForm::setup() const {
    return {m_printer->currentText(), m_layout};
}

void PrintSetupForm::setUpPaper() {
    const auto chosen = m_paperSetup(m_printer->currentText(), m_layout, this);
    if (!chosen) {
        m_error = chosen.error();
        reject();
        return;
    }
    if (chosen.value()) {
        m_layout = *chosen.value();
        showPaper();
    }
}

// The paper's name and the orientation, as "Letter, Portrait".
void PrintSetupForm::showPaper() {
    const QString orientation = m_layout.orientation() == QPageLayout::Landscape ? QStringLiteral("Landscape")
                                                                                 : QStringLiteral("Portrait");
    m_paper->setText(m_layout.pageSize().name() + QStringLiteral(", ") + orientation);
    m_paper->setAccessibleName(m_paper->text());
}

} // namespace corvalen::platform
