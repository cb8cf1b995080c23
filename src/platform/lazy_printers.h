#pragma once

#include "platform/print_setup.h"
#include "platform/printer.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>
#include <QStringList>

class QWidget;

namespace corvalen::platform {

class PrintPart;

// The print system's module (Qt Print Support, CUPS and the libraries under it), loaded at its
// first use and kept: its jobs and dialogs run from its code.
class PrintModule {
public:
    // The module's possible files, tried in order.
    explicit PrintModule(QStringList moduleFiles);
    ~PrintModule();
    PrintModule(const PrintModule&) = delete;
    PrintModule& operator=(const PrintModule&) = delete;

    // The module's printers, made at the first call; null when the module does not load (the
    // reason in `error`).
    Printers* printers(QString* error);
    // Whether the module has been loaded.
    bool loaded() const { return m_printers != nullptr; }
    // The module's dialogs on `parent`; null as above.
    std::unique_ptr<PrintSetupDialogs> makeDialogs(QWidget* parent, QString* error);

private:
    bool load(QString* error);

    const QStringList m_moduleFiles;
    bool m_tried = false;
    QString m_loadError;
    PrintPart* m_part = nullptr;
    std::unique_ptr<Printers> m_printers;
};

// The program's printers: as Qt sees them, through the print module, which is loaded only when
// there is a print system to count printers on or a job to start. Without a print system no
// printer can print, so none are counted and the start loads nothing for them.
class LazyPrinters final : public Printers {
public:
    LazyPrinters(PrintModule& module, std::function<bool()> printSystemReachable);
    // Counted once, when first asked.
    int count() const override;
    std::unique_ptr<PrintJob> startOnPrinter(const PrintHeading& heading) override;
    std::unique_ptr<PrintJob> startPdf(const QString& path, const PrintHeading& heading) override;

private:
    // The module's printers with this run's print font, printer and paper; null when the module does not
    // load (the reason in `error`).
    Printers* loaded(QString* error) const;

    PrintModule& m_module;
    std::function<bool()> m_printSystemReachable;
    mutable std::optional<int> m_count;
};

// The print font and page set-up dialogs from the print module, on the window set as their parent.
class LazyPrintSetupDialogs final : public PrintSetupDialogs {
public:
    explicit LazyPrintSetupDialogs(PrintModule& module) : m_module(module) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    Expected<std::optional<QFont>> choosePrintFont(const QFont& current) override;
    Expected<std::optional<PrintSetup>> choosePrintSetup(const PrintSetup& current) override;

private:
    PrintModule& m_module;
    QWidget* m_parent = nullptr;
};

// What the print part's root object implements.
class PrintPart {
public:
    virtual ~PrintPart() = default;
    virtual std::unique_ptr<Printers> makePrinters() = 0;
    virtual std::unique_ptr<PrintSetupDialogs> makeDialogs(QWidget* parent) = 0;
};

} // namespace corvalen::platform

#define CORVALEN_PRINT_PART_IID "org.corvalen.Qtx.PrintPart/1"
Q_DECLARE_INTERFACE(corvalen::platform::PrintPart, CORVALEN_PRINT_PART_IID)
