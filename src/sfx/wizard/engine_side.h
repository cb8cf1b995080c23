#pragma once

#include "utf8_path.h"
#include "wizard_engine.h"

namespace corvalen::sfx::wizard {

class ProgressSink;

// Opens a file with the shell, with `workingFolder` as the current folder for the call.
using ShellOpen = Extractor::OpenCommand;

// The shared engine side with Qt's window: progress goes to the wizard window, and the window's
// pending events run through Qt's event loop while the engine works on the window's thread.
class EngineSide final : public EngineWindow, public WizardEngine {
public:
    EngineSide(Extractor& extractor, ShellOpen open) : WizardEngine(extractor, std::move(open), *this) {}

    void attach(ProgressSink* sink) { m_sink = sink; }

private:
    void showProgress(int permille, const std::string& status) override;
    void showFinished() override;
    void runPendingEvents() override;

    ProgressSink* m_sink = nullptr;
};

} // namespace corvalen::sfx::wizard
