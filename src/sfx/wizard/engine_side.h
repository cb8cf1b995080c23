#pragma once

#include "sfx/engine/exit_status.h"
#include "sfx/engine/extractor.h"
#include "sfx/engine/run_status.h"
#include "wizard_flow.h"

namespace corvalen::sfx::wizard {

class ProgressSink;

// Opens a file with the shell, with `workingFolder` as the current folder for the call.
using ShellOpen = Extractor::OpenCommand;

// Runs the engine for the wizard on the window's thread. Before each entry and after every 10,000
// bytes the engine hands control back here and the window's pending events run, so the page paints
// and its Cancel button answers while files are written.
class EngineSide final : public ExtractionSide, public ExtractorObserver {
public:
    EngineSide(Extractor& extractor, ShellOpen open);

    void attach(ProgressSink* sink) { m_sink = sink; }

    // How the wizard's run ended: Cancelled until an extraction has run.
    ExitStatus exitStatus() const { return m_status; }

    bool folderExists(const std::string& folder) override;
    bool makeFolder(const std::string& folder) override;
    ExtractionEnd extract(const std::string& folder) override;
    void requestAbort() override;
    void extractUnattended(const std::string& folder) override;
    void openPostCommand(const std::string& folder) override;

    void progress(int permille, const std::string& status) override;
    void finished() override;
    void processEvents() override;

private:
    Extractor& m_extractor;
    ShellOpen m_open;
    ProgressSink* m_sink = nullptr;
    ExitStatus m_status = ExitStatus::Cancelled;
};

// A UTF-8 path as the file system takes it, and back.
std::filesystem::path pathFromUtf8(const std::string& text);
std::string pathToUtf8(const std::filesystem::path& path);

} // namespace corvalen::sfx::wizard
