/*
 * Loads the print module only when printing is first needed. PrintModule tries loadPart once and
 * keeps the part, its Printers and the load error, answering every later call from that first
 * attempt. LazyPrinters pushes its font, page layout and printer name into the loaded Printers
 * before each use, and when loading failed hands out an UnloadedPrintJob that takes all output and
 * fails at endDocument with the reason. LazyPrintSetupDialogs makes the module's dialogs for each
 * choice and turns a load failure into a failed Expected.
 */
#include "platform/lazy_printers.h"

#include "platform/program_module.h"

#include <QFontDatabase>
#include <QLoggingCategory>

namespace corvalen::platform {

namespace {

Q_LOGGING_CATEGORY(lcPrint, "qtx.print")

QString cannotLoad(const QString& why) {
    // A reason "x" reads "the print system cannot be loaded (x)".
    return QStringLiteral("the print system cannot be loaded (") + why + QLatin1Char(')');
}

// A job that cannot print: it takes everything and reports why at its end, as a job whose printer
// failed does.
class UnloadedPrintJob final : public PrintJob {
public:
    explicit UnloadedPrintJob(QString why) : m_why(std::move(why)) {}
    void setFont(const QFont&) override {}
    void printAt(int, const QString&) override {}
    void printOnOneLine(int, const QString&) override {}
    // One column per character and 80 columns a line, so callers that lay out text still get
    // workable widths.
    qreal widthInColumns(const QString& text) const override { return qreal(text.size()); }
    qreal lineWidthInColumns() const override { return 80; }
    void newLine() override {}
    void repeatLineOnEveryPage() override {}
    // The one place this job fails, so the caller learns of it at the end as with a printer that
    // failed.
    Result endDocument() override { return Result::failure(cannotLoad(m_why)); }

private:
    QString m_why;
};

} // namespace

PrintModule::PrintModule(QStringList moduleFiles) : m_moduleFiles(std::move(moduleFiles)) {}

PrintModule::~PrintModule() = default;

bool PrintModule::load(QString* error) {
    // m_tried makes the first answer final for this object: a module missing at the first call is
    // not looked for again.
    if (!m_tried) {
        m_tried = true;
        m_part = loadPart<PrintPart>(m_moduleFiles, &m_loadError);
        // A part that loads but makes no Printers also counts as failed, with whatever m_loadError
        // holds as the reason.
        if (m_part)
            m_printers = m_part->makePrinters();
        if (!m_printers)
            qCWarning(lcPrint).noquote() << "no print module, nothing can be printed:" << m_loadError;
    }
    // Copied out on every call, success included, so each caller sees the same text.
    if (error)
        *error = m_loadError;
    return m_printers != nullptr;
}

Printers* PrintModule::printers(QString* error) {
    return load(error) ? m_printers.get() : nullptr;
}

std::unique_ptr<PrintSetupDialogs> PrintModule::makeDialogs(QWidget* parent, QString* error) {
    if (!load(error))
        return nullptr;
    // m_part is set here, since load succeeds only with Printers, which only a loaded part makes.
    return m_part->makeDialogs(parent);
}

LazyPrinters::LazyPrinters(PrintModule& module, std::function<bool()> printSystemReachable)
    : m_module(module), m_printSystemReachable(std::move(printSystemReachable)) {
    // The print font starts as a fixed-pitch face at 10 points.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    // Stored in the base and pushed to the module's Printers by loaded.
    setFont(font);
}

int LazyPrinters::count() const {
    // Cached after the first call, 0 from an unreachable print system or a failed load included;
    // later changes are not seen.
    if (!m_count) {
        QString error;
        // Checked first so the module is not loaded just to count printers where the print system
        // cannot be reached.
        const Printers* printers = m_printSystemReachable() ? loaded(&error) : nullptr;
        m_count = printers ? printers->count() : 0;
    }
    return *m_count;
}

Printers* LazyPrinters::loaded(QString* error) const {
    // Pushed on every call, so settings made before loading or between jobs reach the printers.
    Printers* printers = m_module.printers(error);
    if (printers) {
        printers->setFont(font());
        printers->setPageLayout(pageLayout());
        printers->setPrinterName(printerName());
    }
    return printers;
}

std::unique_ptr<PrintJob> LazyPrinters::startOnPrinter(const PrintHeading& heading) {
    QString error;
    if (Printers* printers = loaded(&error))
        return printers->startOnPrinter(heading);
    // A failed load still yields a job, so callers print the same way either way and meet the
    // reason at endDocument.
    return std::make_unique<UnloadedPrintJob>(error);
}

std::unique_ptr<PrintJob> LazyPrinters::startPdf(const QString& path, const PrintHeading& heading) {
    QString error;
    if (Printers* printers = loaded(&error))
        return printers->startPdf(path, heading);
    return std::make_unique<UnloadedPrintJob>(error);
}

Expected<std::optional<QFont>> LazyPrintSetupDialogs::choosePrintFont(const QFont& current) {
    QString error;
    // The dialogs are made for this one choice and dropped after it.
    if (const auto dialogs = m_module.makeDialogs(m_parent, &error))
        return dialogs->choosePrintFont(current);
    return Expected<std::optional<QFont>>::failure(cannotLoad(error));
}

Expected<std::optional<PrintSetup>> LazyPrintSetupDialogs::choosePrintSetup(const PrintSetup& current) {
    QString error;
    if (const auto dialogs = m_module.makeDialogs(m_parent, &error))
        return dialogs->choosePrintSetup(current);
    return Expected<std::optional<PrintSetup>>::failure(cannotLoad(error));
}

} // namespace corvalen::platform
