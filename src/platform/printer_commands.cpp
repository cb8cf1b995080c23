#include "platform/printer_commands.h"

#include <QDir>

namespace corvalen::platform {

namespace {

Result runJob(PrintJob& job, const QFont& font, const PrintContent& content) {
    job.setFont(font);
    content(job);
    return job.endDocument();
}

} // namespace

Message printerErrorMessage() {
    Message m;
    m.text = QStringLiteral("PRINTER ERROR - FIX PROBLEM AND TRY AGAIN!");
    m.buttons = Buttons::OkCancel;
    m.defaultAnswer = Answer::Ok;
    m.icon = Icon::Exclamation;
    return m;
}

bool printOnPrinter(Printers& printers, Prompts& prompts, const PrintHeading& heading, const QFont& font,
                    const PrintContent& content) {
    if (printers.count() == 0)
        return false;
    const auto job = printers.startOnPrinter(heading);
    if (runJob(*job, font, content).ok())
        return true;
    // The reason stays unsaid: the operator is told to look at the printer, as the net always was.
    (void)prompts.ask(printerErrorMessage());
    return false;
}

QString exportPdf(Printers& printers, Prompts& prompts, const PdfExport& where, const PrintHeading& heading,
                  const QFont& font, const PrintContent& content) {
    // The dialog must open in a folder that is there; a failure to make it leaves the dialog to say.
    (void)QDir().mkpath(where.folder);
    FileDialog dialog;
    dialog.title = QStringLiteral("Export to PDF");
    dialog.folder = where.folder;
    dialog.fileName = where.defaultName;
    dialog.filter = QStringLiteral("PDF files (*.pdf)");
    QString path = prompts.chooseSaveFile(dialog);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const auto job = printers.startPdf(path, heading);
    const Result written = runJob(*job, font, content);
    if (written.ok())
        return path;
    Message m;
    m.title = dialog.title;
    m.text = QStringLiteral("THE PDF FILE COULD NOT BE WRITTEN!\r\n") + written.error();
    m.icon = Icon::Exclamation;
    (void)prompts.ask(m);
    return {};
}

} // namespace corvalen::platform
