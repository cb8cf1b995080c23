// The print system as a module of its own: Qt Print Support, CUPS and the TLS and Kerberos
// libraries under it are loaded when there is something to print or a print system to count
// printers on, not with the program.
#include "platform/qt_print_setup_dialogs.h"
#include "platform/qt_printer.h"

extern "C" Q_DECL_EXPORT corvalen::platform::Printers* corvalenMakePrinters() {
    return new corvalen::platform::QtPrinters;
}

extern "C" Q_DECL_EXPORT corvalen::platform::PrintSetupDialogs*
corvalenMakePrintSetupDialogs(QWidget* parent) {
    return new corvalen::platform::QtPrintSetupDialogs(parent);
}
