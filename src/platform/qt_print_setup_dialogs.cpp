#include "platform/qt_print_setup_dialogs.h"

#include "platform/common_dialog_names.h"
#include "platform/font_dialog_start.h"

#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrinter>

namespace corvalen::platform {

Expected<std::optional<QFont>> QtPrintSetupDialogs::choosePrintFont(const QFont& current) {
    QFontDialog dialog(fontDialogStart(current), m_parent);
    dialog.setWindowTitle(QStringLiteral("Print Font"));
    nameFontDialogParts(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::optional<QFont>();
    return std::optional<QFont>(dialog.selectedFont());
}

Expected<std::optional<QPageLayout>> QtPrintSetupDialogs::choosePageLayout(const QPageLayout& current) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid())
        return Expected<std::optional<QPageLayout>>::failure(QStringLiteral("no printer to set up"));
    printer.setPageLayout(current);
    QPageSetupDialog dialog(&printer, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::optional<QPageLayout>();
    return std::optional<QPageLayout>(printer.pageLayout());
}

} // namespace corvalen::platform
