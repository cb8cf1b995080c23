#pragma once

#include "platform/expected.h"
#include "platform/printer.h"
#include "platform/prompts.h"

#include <deque>
#include <optional>
#include <QFont>
#include <QPageLayout>
#include <vector>

namespace corvalen::platform {

// What page set-up chooses: the printer later prints go to, and the paper, orientation and margins
// they are laid out on.
struct PrintSetup {
    QString printerName; // "" for the system's default printer
    QPageLayout layout;
};

// The printer's font and page set-up dialogs behind one interface, so tests answer them. A
// cancelled dialog gives nothing; a dialog that could not be shown is a failure.
class PrintSetupDialogs {
public:
    virtual ~PrintSetupDialogs() = default;
    virtual Expected<std::optional<QFont>> choosePrintFont(const QFont& current) = 0;
    virtual Expected<std::optional<PrintSetup>> choosePrintSetup(const PrintSetup& current) = 0;
};

// Answers from a script; with the script used up a dialog is cancelled. Keeps what each dialog
// started from.
class ScriptedPrintSetupDialogs final : public PrintSetupDialogs {
public:
    Expected<std::optional<QFont>> choosePrintFont(const QFont& current) override {
        fontsShown.push_back(current);
        return next(fonts);
    }
    Expected<std::optional<PrintSetup>> choosePrintSetup(const PrintSetup& current) override {
        setupsShown.push_back(current);
        return next(setups);
    }

    std::deque<Expected<std::optional<QFont>>> fonts;
    std::deque<Expected<std::optional<PrintSetup>>> setups;
    std::vector<QFont> fontsShown;
    std::vector<PrintSetup> setupsShown;

private:
    template <typename T>
    static Expected<std::optional<T>> next(std::deque<Expected<std::optional<T>>>& script) {
        if (script.empty())
            return std::optional<T>();
        Expected<std::optional<T>> answer = script.front();
        script.pop_front();
        return answer;
    }
};

// File > Print > Font: with a printer, the font dialog starts from the printers' font and the one
// chosen is what every later print of the run uses. Cancel: nothing; a failure shows
// printerErrorMessage().
void choosePrintFont(Printers& printers, PrintSetupDialogs& dialogs, Prompts& prompts);

// File > Print > Page Setup: the same for the printer later prints go to and the paper, orientation
// and margins they are laid out on.
void choosePageSetup(Printers& printers, PrintSetupDialogs& dialogs, Prompts& prompts);

} // namespace corvalen::platform
