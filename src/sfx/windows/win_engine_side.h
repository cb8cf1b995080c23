#pragma once

#include "sfx/wizard/wizard_engine.h"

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

// The shared engine side with the Win32 window: progress and the end reach the window as its two
// messages.
class WinEngineSide final : public wizard::EngineWindow, public wizard::WizardEngine {
public:
    explicit WinEngineSide(Extractor& extractor) : WizardEngine(extractor, openWithShell, *this) {}

    void attach(HWND window) { m_window = window; }

private:
    void showProgress(int permille, const std::string& status) override;
    void showFinished() override;
    void runPendingEvents() override;

    HWND m_window = nullptr;
};

} // namespace corvalen::sfx::windows
