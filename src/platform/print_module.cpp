// The print system as a part of its own: Qt Print Support, CUPS and the TLS and Kerberos
// libraries under it are loaded when there is something to print or a print system to count
// printers on, not with the program.
#include "platform/lazy_printers.h"
#include "platform/qt_print_setup_dialogs.h"
#include "platform/qt_printer.h"

namespace corvalen::platform {

class QtPrintPart final : public QObject, public PrintPart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CORVALEN_PRINT_PART_IID)
    Q_INTERFACES(corvalen::platform::PrintPart)

public:
    std::unique_ptr<Printers> makePrinters() override { return std::make_unique<QtPrinters>(); }
    std::unique_ptr<PrintSetupDialogs> makeDialogs(QWidget* parent) override {
        return std::make_unique<QtPrintSetupDialogs>(parent);
    }
};

} // namespace corvalen::platform

#include "print_module.moc"
