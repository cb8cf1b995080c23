#pragma once

#include "sfx/engine/exit_status.h"
#include "sfx/engine/extractor.h"
#include "sfx/engine/run_status.h"
#include "sfx/wizard/wizard_flow.h"

#include <windows.h>

namespace corvalen::sfx::windows {

// The engine's two window messages: progress (wParam 0 to 1000, lParam a status text or null) and
// the end of a successful extraction (wParam 1).
inline constexpr UINT kProgressMessage = 1524;
inline constexpr UINT kFinishedMessage = 1525;

// Handles the messages waiting for the program's windows, so the page paints and Cancel answers while
// the engine runs on the window's thread.
void runPendingMessages();

// Opens `file` with the shell's "open" verb, the current folder switched to `workingFolder` for the
// call.
void openWithShell(const std::filesystem::path& file, const std::filesystem::path& workingFolder);

std::filesystem::path pathFromUtf8(const std::string& text);
std::string pathToUtf8(const std::filesystem::path& path);

// Runs the engine for the wizard and reports to its window through the two messages.
class WinEngineSide final : public wizard::ExtractionSide, public ExtractorObserver {
public:
    explicit WinEngineSide(Extractor& extractor) : m_extractor(extractor) {}

    void attach(HWND window) { m_window = window; }
    ExitStatus exitStatus() const { return m_status; }

    bool folderExists(const std::string& folder) override;
    bool makeFolder(const std::string& folder) override;
    wizard::ExtractionEnd extract(const std::string& folder) override;
    void requestAbort() override;
    void extractUnattended(const std::string& folder) override;
    void openPostCommand(const std::string& folder) override;

    void progress(int permille, const std::string& status) override;
    void finished() override;
    void processEvents() override;

private:
    Extractor& m_extractor;
    HWND m_window = nullptr;
    ExitStatus m_status = ExitStatus::Cancelled;
};

} // namespace corvalen::sfx::windows
