#pragma once

#include "platform/printer.h"

#include <optional>

namespace corvalen::platform {

// Printers as Qt sees them; jobs render through QPrinter, on paper or into a PDF file.
class QtPrinters final : public Printers {
public:
    // The print font starts as a fixed-pitch face at 10 points.
    QtPrinters();
    // Counts the installed printers once, when first asked: asking the print system can take a
    // moment, and loads its plugin.
    int count() const override;
    std::unique_ptr<PrintJob> startOnPrinter(const PrintHeading& heading) override;
    std::unique_ptr<PrintJob> startPdf(const QString& path, const PrintHeading& heading) override;

private:
    mutable std::optional<int> m_count;
};

} // namespace corvalen::platform
