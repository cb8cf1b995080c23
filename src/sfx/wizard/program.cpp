/*
 * Runs Snapcrate on the Qt window system. The prompts and the extractor are built first, and
 * startSnapcrate tries to finish the run without any window. Only when it hands back a wizard
 * start is QApplication obtained and the wizard window shown on an EngineSide that shares the
 * extractor. The exit status then comes from the engine side once the event loop ends.
 */
#include "program.h"

#include "engine_side.h"
#include "host.h"
#include "qt_extractor_prompts.h"
#include "snapcrate_start.h"
#include "wizard_window.h"

namespace corvalen::sfx::wizard {

int runSnapcrate(const std::filesystem::path& archive, const ProcessPlaces& places,
                 const std::function<QApplication&()>& windowSystem, const ExtractionPolicy& policy) {
    // Each dialog first calls windowSystem, so QApplication exists before any box is made. The
    // returned reference is ignored.
    QtExtractorPrompts operatorPrompts([&windowSystem] { windowSystem(); });
    UnaskedPrompts unasked;
    // A forced destination switches to UnaskedPrompts, so even this path asks nobody.
    ExtractorPrompts& prompts = promptsFor(policy, operatorPrompts, unasked);
    Extractor extractor(prompts, places.host);
    extractor.setPolicy(policy);
    const StartResult start = startSnapcrate(extractor, archive, places.tempFolder, openWithShell, prompts);
    reportUnanswered(unasked);
    // An exit status means startSnapcrate already ended the run, and the window system may never
    // have started.
    if (start.exitStatus)
        return *start.exitStatus;

    QApplication& app = windowSystem();
    // The wizard's own close ends the program, not the last message box that happens to close.
    const bool quitOnLastWindow = app.quitOnLastWindowClosed();
    app.setQuitOnLastWindowClosed(false);

    EngineSide side(extractor, openWithShell);
    const WizardStart& wizard = start.wizard;
    WizardWindow::Setup setup{QString::fromStdString(wizard.title), QString::fromStdString(wizard.welcome),
                              QString::fromStdString(wizard.summary), wizard.topmost};
    WizardWindow window(std::move(setup), wizard.flow, side, operatorPrompts);
    // Attached only after the window is built; progress reported before this point is dropped.
    side.attach(&window);
    // Queued, so quit runs from the event loop after the closed signal's emission has returned.
    QObject::connect(&window, &WizardWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    app.exec();

    // The flag is restored after the loop because the QApplication belongs to the caller.
    app.setQuitOnLastWindowClosed(quitOnLastWindow);
    // The extractor is closed only after the loop, since the wizard drives extraction through it
    // until the window closes.
    extractor.close();
    return static_cast<int>(side.exitStatus());
}

} // namespace corvalen::sfx::wizard
