#pragma once

// The engine behind the wizard, the same for every window system: it runs the extraction on the
// window's thread, hands progress to the window, keeps how the run ended, and opens the
// post-extraction command as the policy allows.

#include "sfx/engine/exit_status.h"
#include "sfx/engine/extractor.h"
#include "wizard_flow.h"

#include <string>

namespace corvalen::sfx::wizard {

// What a front end's window does for the running engine.
class EngineWindow {
public:
    virtual ~EngineWindow() = default;
    // Progress 0 to 1000; `status` replaces the status line when it is not empty.
    virtual void showProgress(int permille, const std::string& status) = 0;
    // Every entry is done: the last page follows.
    virtual void showFinished() = 0;
    // Before each entry and after every 10,000 bytes: the window paints and its Cancel answers.
    virtual void runPendingEvents() = 0;
};

class WizardEngine : public ExtractionSide, public ExtractorObserver {
public:
    WizardEngine(Extractor& extractor, Extractor::OpenCommand open, EngineWindow& window);

    // How the wizard's run ended: Cancelled until an extraction has run.
    ExitStatus exitStatus() const { return m_status; }

    // ExtractionSide
    bool folderExists(const std::string& folder) override;
    bool makeFolder(const std::string& folder) override;
    ExtractionEnd extract(const std::string& folder) override;
    void requestAbort() override;
    void extractUnattended(const std::string& folder) override;
    void openPostCommand(const std::string& folder) override;

    // ExtractorObserver
    void progress(int permille, const std::string& status) override;
    void finished() override;
    void processEvents() override;

private:
    Extractor& m_extractor;
    Extractor::OpenCommand m_open;
    EngineWindow& m_window;
    ExitStatus m_status = ExitStatus::Cancelled;
};

} // namespace corvalen::sfx::wizard
