#include "win_engine_side.h"

#include "sfx/engine/disk.h"
#include "win_text.h"
#include "win_window.h"

#include <shellapi.h>

namespace corvalen::sfx::windows {

void runPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop that owns the program's end must still see it.
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (!WizardWindow::preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void openWithShell(const std::filesystem::path& file, const std::filesystem::path& workingFolder) {
    wchar_t previous[MAX_PATH + 1] = {};
    const DWORD kept = GetCurrentDirectoryW(MAX_PATH + 1, previous);
    SetCurrentDirectoryW(workingFolder.c_str());
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, workingFolder.c_str(), SW_SHOWNORMAL);
    if (kept > 0 && kept <= MAX_PATH)
        SetCurrentDirectoryW(previous);
}

std::filesystem::path pathFromUtf8(const std::string& text) {
    return std::filesystem::path(widen(text));
}

std::string pathToUtf8(const std::filesystem::path& path) {
    return narrow(path.wstring());
}

bool WinEngineSide::folderExists(const std::string& folder) {
    return !folder.empty() && disk::isFolder(pathFromUtf8(folder));
}

bool WinEngineSide::makeFolder(const std::string& folder) {
    return !folder.empty() && sfx::makeFolder(pathFromUtf8(folder));
}

wizard::ExtractionEnd WinEngineSide::extract(const std::string& folder) {
    m_extractor.setObserver(this);
    const ExtractResult result = m_extractor.extractAll(pathFromUtf8(folder));
    m_extractor.setObserver(nullptr);
    m_status = exitStatusOf(result);
    const bool ranToTheEnd = result == ExtractResult::Completed || result == ExtractResult::Incomplete;
    return ranToTheEnd ? wizard::ExtractionEnd::Finished : wizard::ExtractionEnd::Aborted;
}

void WinEngineSide::requestAbort() {
    m_extractor.abort();
}

void WinEngineSide::extractUnattended(const std::string& folder) {
    m_extractor.setObserver(nullptr);
    m_status = exitStatusOf(m_extractor.runUnattended(pathFromUtf8(folder), openWithShell));
}

void WinEngineSide::openPostCommand(const std::string& folder) {
    const std::string& command = m_extractor.header().command;
    if (command.empty())
        return;
    const std::filesystem::path destination = pathFromUtf8(folder);
    openWithShell(destination / m_extractor.hostPath(command), destination);
}

void WinEngineSide::progress(int permille, const std::string& status) {
    if (!m_window)
        return;
    const std::wstring text = widen(status);
    SendMessageW(m_window, kProgressMessage, WPARAM(permille),
                 status.empty() ? 0 : reinterpret_cast<LPARAM>(text.c_str()));
}

void WinEngineSide::finished() {
    if (m_window)
        SendMessageW(m_window, kFinishedMessage, 1, 0);
}

void WinEngineSide::processEvents() {
    runPendingMessages();
}

} // namespace corvalen::sfx::windows
