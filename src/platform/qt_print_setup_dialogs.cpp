/*
 * Shows Qt's dialogs for the print font and the page set-up. Each returns an empty optional when
 * the operator cancels, and a failure only when the dialog cannot do its work.
 */
#include "platform/qt_print_setup_dialogs.h"

#include "platform/common_dialog_names.h"
#include "platform/font_dialog_start.h"
#include "platform/print_setup_form.h"

#include <QFontDialog>
#include <QPrinterInfo>

namespace corvalen::platform {

Expected<std::optional<QFont>> QtPrintSetupDialogs::choosePrintFont(const QFont& current) {
    QFontDialog dialog(fontDialogStart(current), m_parent);
    dialog.setWindowTitle(QStringLiteral("Print Font"));
    nameFontDialogParts(dialog);
    // Any ending but Accepted, closing the window included, is a cancel, and the caller keeps the
    // current font.
    if (dialog.exec() != QDialog::Accepted)
        return std::optional<QFont>();
    return std::optional<QFont>(dialog.selectedFont());
}

Expected<std::optional<PrintSetup>> QtPrintSetupDialogs::choosePrintSetup(const PrintSetup& current) {
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // With no printer installed, the form is never shown.
    if (printers.isEmpty())
        return Expected<std::optional<PrintSetup>>::failure(QStringLiteral("no printer to set up"));
    PrintSetupForm form(printers, QPrinterInfo::defaultPrinterName(), current, showPaperSetup, m_parent);
    const int answer = form.exec();
    // The form's error is checked before its answer, so a failure inside it is reported even when
    // the form then closed as rejected.
    if (!form.error().isEmpty())
        return Expected<std::optional<PrintSetup>>::failure(form.error());
    if (answer != QDialog::Accepted)
        return std::optional<PrintSetup>();
    return std::optional<PrintSetup>(form.setup());
}

} // namespace corvalen::platform
