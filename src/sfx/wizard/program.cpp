#include "program.h"

#include "destination.h"
#include "engine_side.h"
#include "host.h"
#include "qt_extractor_prompts.h"
#include "summary.h"
#include "wizard_window.h"

namespace corvalen::sfx::wizard {

namespace {

std::optional<std::string> tempFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty())
        return std::nullopt;
    return temp.toStdString();
}

} // namespace

int runSnapcrate(const std::filesystem::path& archive, const std::function<QApplication&()>& windowSystem) {
    QtExtractorPrompts prompts([&windowSystem] { windowSystem(); });
    Extractor extractor(prompts);
    if (!extractor.open(archive))
        return 0;
    const ArchiveHeader& header = extractor.header();
    const std::string destination =
        pathToUtf8(hostFolder(initialDestination(header.destination, header.unattended, tempFolder())));

    if (header.unattended) {
        if (extractor.runUnattended(pathFromUtf8(destination), openWithShell) !=
            UnattendedResult::FolderNotCreated)
            return 0;
        prompts.folderCreationError(destination);
    }

    QApplication& app = windowSystem();
    // The wizard's own close ends the program, not the last message box that happens to close.
    const bool quitOnLastWindow = app.quitOnLastWindowClosed();
    app.setQuitOnLastWindowClosed(false);

    EngineSide side(extractor, openWithShell);
    WizardWindow::Setup setup{
        QString::fromStdString(header.title), QString::fromStdString(header.welcome),
        QString::fromStdString(summaryLine(header.spanned, extractor.entryCount(), extractor.totalSize())),
        !header.unattended};
    WizardWindow window(std::move(setup), {destination, header.unattended, header.unattended}, side, prompts);
    side.attach(&window);
    QObject::connect(&window, &WizardWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    app.exec();

    app.setQuitOnLastWindowClosed(quitOnLastWindow);
    extractor.close();
    return 0;
}

} // namespace corvalen::sfx::wizard
