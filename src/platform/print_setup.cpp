#include "platform/print_setup.h"

#include "platform/printer_commands.h"

namespace corvalen::platform {

namespace {

// Applies what the dialog gave; a cancelled dialog changes nothing and says nothing.
template <typename T, typename Apply>
void takeChoice(const Expected<std::optional<T>>& choice, Prompts& prompts, Apply apply) {
    if (!choice) {
        (void)prompts.ask(printerErrorMessage()); // the answer is not used
        return;
    }
    if (choice.value())
        apply(*choice.value());
}

} // namespace

void choosePrintFont(Printers& printers, PrintSetupDialogs& dialogs, Prompts& prompts) {
    if (printers.count() == 0)
        return;
    takeChoice(dialogs.choosePrintFont(printers.font()), prompts,
               [&printers](const QFont& font) { printers.setFont(font); });
}

void choosePageSetup(Printers& printers, PrintSetupDialogs& dialogs, Prompts& prompts) {
    if (printers.count() == 0)
        return;
    takeChoice(dialogs.choosePrintSetup({printers.printerName(), printers.pageLayout()}), prompts,
               [&printers](const PrintSetup& setup) {
                   printers.setPrinterName(setup.printerName);
                   printers.setPageLayout(setup.layout);
               });
}

} // namespace corvalen::platform
