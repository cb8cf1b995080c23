#pragma once

#include "platform/print_setup.h"

class QWidget;

namespace corvalen::platform {

// The print font in Qt's font dialog; the page set-up in the print set-up form, over the printers
// installed, with Qt's page set-up dialog for the one picked.
class QtPrintSetupDialogs final : public PrintSetupDialogs {
public:
    explicit QtPrintSetupDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    Expected<std::optional<QFont>> choosePrintFont(const QFont& current) override;
    Expected<std::optional<PrintSetup>> choosePrintSetup(const PrintSetup& current) override;

private:
    QWidget* m_parent;
};

} // namespace corvalen::platform
