#pragma once

#include "platform/printer.h"

namespace corvalen::platform {

// Printers as Qt sees them; jobs render through QPrinter, on paper or into a PDF file.
class QtPrinters final : public Printers {
public:
    // Counts the installed printers once: asking the print system can take a moment. The print font
    // starts as a fixed-pitch face at 10 points.
    QtPrinters();
    int count() const override { return m_count; }
    std::unique_ptr<PrintJob> startOnPrinter(const PrintHeading& heading) override;
    std::unique_ptr<PrintJob> startPdf(const QString& path, const PrintHeading& heading) override;

private:
    int m_count = 0;
};

} // namespace corvalen::platform
