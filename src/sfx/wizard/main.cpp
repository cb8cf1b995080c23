// Snapcrate: the self-extractor. It reads the archive appended to its own file and extracts it,
// at once when the archive asks for that, otherwise through the wizard window.
#include "destination.h"
#include "engine_side.h"
#include "host.h"
#include "qt_extractor_prompts.h"
#include "summary.h"
#include "wizard_window.h"

#include <memory>
#include <QApplication>

using namespace corvalen::sfx;
using namespace corvalen::sfx::wizard;

namespace {

std::optional<std::string> tempFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty())
        return std::nullopt;
    return temp.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path archive = ownExecutable(argc > 0 ? argv[0] : nullptr);
#ifndef Q_OS_WIN
    // A bundle made with any stub, extracted as if it were this program.
    if (argc == 2)
        archive = argv[1];
#endif

    // The window system starts only when something is to be shown, so an unattended bundle that
    // needs no answer runs with no window at all.
    std::unique_ptr<QApplication> app;
    const auto startWindowSystem = [&] {
        if (!app)
            app = std::make_unique<QApplication>(argc, argv);
    };

    QtExtractorPrompts prompts(startWindowSystem);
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

    startWindowSystem();
    EngineSide side(extractor, openWithShell);
    WizardWindow::Setup setup{
        QString::fromStdString(header.title), QString::fromStdString(header.welcome),
        QString::fromStdString(summaryLine(header.spanned, extractor.entryCount(), extractor.totalSize())),
        !header.unattended};
    WizardWindow window(std::move(setup), {destination, header.unattended, header.unattended}, side, prompts);
    side.attach(&window);
    window.show();
    app->exec();
    extractor.close();
    return 0;
}
