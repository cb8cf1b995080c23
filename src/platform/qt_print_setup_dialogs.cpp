#include "platform/qt_print_setup_dialogs.h"

#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrinter>

namespace corvalen::platform {

Expected<std::optional<QFont>> QtPrintSetupDialogs::choosePrintFont(const QFont& current) {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current, m_parent, QStringLiteral("Print Font"));
    if (!chosen)
        return std::optional<QFont>();
    return std::optional<QFont>(font);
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
