/*
 * Answers the extraction engine's questions with Win32 dialogs. A password or a volume's location
 * is typed through askText, overwriting is asked through askButtons with an extra "Yes to All"
 * button, and everything else uses MessageBoxW. Prompt texts are UTF-8 from the engine and are
 * widened for the calls; typed answers are narrowed back. Every dialog is owned by the window last
 * passed to setOwner, which may be null.
 */
#include "win_prompts.h"

#include "sfx/engine/prompt_texts.h"
#include "win_dialogs.h"
#include "win_text.h"

namespace corvalen::sfx::windows {

namespace engine_texts = sfx::texts;

namespace {

std::wstring wide(std::string_view text) {
    return widen(std::string(text));
}

const std::wstring& programTitle() {
    // A function-local static, so it is converted once, on the first call, and reused afterward.
    static const std::wstring title = wide(engine_texts::kProgramTitle);
    return title;
}

int messageBox(HWND owner, std::string_view title, const std::string& text, UINT type) {
    // MB_TOPMOST is added to every type, so each box opens above topmost windows.
    return MessageBoxW(owner, widen(text).c_str(), wide(title).c_str(), type | MB_TOPMOST);
}

} // namespace

std::optional<std::string> WinPrompts::password(const std::string& entryName) {
    const auto answer =
        askText(m_owner, programTitle(), widen(engine_texts::passwordText(entryName)), {}, true);
    if (!answer)
        return std::nullopt;
    return narrow(*answer);
}

std::optional<std::string> WinPrompts::partLocation(int part, const std::string& suggestion) {
    const auto answer = askText(m_owner, programTitle(), widen(engine_texts::partLocationText(part)),
                                widen(suggestion), false);
    if (!answer)
        return std::nullopt;
    return narrow(*answer);
}

bool WinPrompts::insertDisk(int part, char drive) {
    return messageBox(m_owner, engine_texts::kProgramTitle, engine_texts::insertDiskText(part, drive),
                      MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

OverwriteAnswer WinPrompts::confirmOverwrite(const std::string& path) {
    // The button id only needs to differ from IDYES, IDNO and IDCANCEL so the answer can be told
    // apart.
    constexpr int kYesToAll = 1100;
    const int answer =
        askButtons(m_owner, wide(engine_texts::kOverwriteTitle), widen(engine_texts::overwriteText(path)),
                   {{IDYES, L"&Yes"}, {kYesToAll, L"Yes to &All"}, {IDNO, L"&No"}});
    if (answer == IDYES)
        return OverwriteAnswer::Yes;
    if (answer == kYesToAll)
        return OverwriteAnswer::YesToAll;
    // IDNO lands here, and so does IDCANCEL from Escape or the close box.
    return OverwriteAnswer::No;
}

ErrorAnswer WinPrompts::extractionError(const std::string& path) {
    switch (messageBox(m_owner, engine_texts::kExtractionErrorTitle, engine_texts::extractionErrorText(path),
                       MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return ErrorAnswer::Retry;
    case IDNO:
        return ErrorAnswer::Skip;
    default:
        return ErrorAnswer::Cancel;
    }
}

bool WinPrompts::createFolder(const std::string& path) {
    return messageBox(m_owner, engine_texts::kDestinationFolderTitle, engine_texts::createFolderText(path),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void WinPrompts::folderCreationError(const std::string& path) {
    messageBox(m_owner, engine_texts::kFolderCreationErrorTitle, engine_texts::folderCreationErrorText(path),
               MB_OK | MB_ICONERROR);
}

void WinPrompts::archiveError(const std::string& message) {
    messageBox(m_owner, engine_texts::kProgramTitle, message, MB_OK | MB_ICONERROR);
}

} // namespace corvalen::sfx::windows
