/*
 * Connects the shared wizard engine to the Win32 window. Progress and the end of extraction are
 * sent synchronously to the window as its two private messages. While the engine works on the
 * window's thread, it drains the thread's message queue between steps. openWithShell opens a file
 * from a chosen folder and then restores the current folder.
 */
#include "win_engine_side.h"

#include "win_text.h"
#include "win_window.h"

#include <shellapi.h>

namespace corvalen::sfx::windows {

void runPendingMessages() {
    MSG message;
    // PM_REMOVE takes each message off the queue without blocking, so the loop returns as soon as
    // the queue is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop that owns the program's end must still see it.
            PostQuitMessage(int(message.wParam));
            return;
        }
        // Each message goes through the same filter as the window's own loop, so Enter, Escape and
        // Tab act on the wizard during extraction too.
        if (!WizardWindow::preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void openWithShell(const std::filesystem::path& file, const std::filesystem::path& workingFolder) {
    wchar_t previous[MAX_PATH + 1] = {};
    // The result is 0 on failure, or the needed size when the folder does not fit the buffer; in
    // either case the restore below is skipped.
    const DWORD kept = GetCurrentDirectoryW(MAX_PATH + 1, previous);
    SetCurrentDirectoryW(workingFolder.c_str());
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, workingFolder.c_str(), SW_SHOWNORMAL);
    if (kept > 0 && kept <= MAX_PATH)
        SetCurrentDirectoryW(previous);
}

void WinEngineSide::showProgress(int permille, const std::string& status) {
    if (!m_window)
        return;
    const std::wstring text = widen(status);
    // SendMessageW returns only after the window has handled the message, so `text` outlives the
    // handler's use of lParam. An empty status sends 0, and the status line keeps its old text.
    SendMessageW(m_window, kProgressMessage, WPARAM(permille),
                 status.empty() ? 0 : reinterpret_cast<LPARAM>(text.c_str()));
}

void WinEngineSide::showFinished() {
    if (m_window)
        SendMessageW(m_window, kFinishedMessage, 1, 0);
}

void WinEngineSide::runPendingEvents() {
    runPendingMessages();
}

} // namespace corvalen::sfx::windows
