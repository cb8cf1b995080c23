#include "program.h"

#include "destination.h"
#include "engine_side.h"
#include "host.h"
#include "qt_extractor_prompts.h"
#include "summary.h"
#include "wizard_window.h"

namespace corvalen::sfx::wizard {

int runSnapcrate(const std::filesystem::path& archive, const ProcessPlaces& places,
                 const std::function<QApplication&()>& windowSystem) {
    QtExtractorPrompts prompts([&windowSystem] { windowSystem(); });
    Extractor extractor(prompts, places.host);
    if (const OpenResult opened = extractor.open(archive); opened != OpenResult::Opened)
        return static_cast<int>(exitStatusOf(opened));
    const ArchiveHeader& header = extractor.header();
    const std::string destination = pathToUtf8(
        extractor.hostPath(initialDestination(header.destination, header.unattended, places.tempFolder)));

    if (header.unattended) {
        const UnattendedResult result = extractor.runUnattended(pathFromUtf8(destination), openWithShell);
        if (result != UnattendedResult::FolderNotCreated)
            return static_cast<int>(exitStatusOf(result));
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
    return static_cast<int>(side.exitStatus());
}

} // namespace corvalen::sfx::wizard
