#pragma once

#include "sfx/engine/extractor.h"

#include <windows.h>

namespace corvalen::sfx::windows {

// The engine's questions as Win32 dialogs and message boxes, owned by the wizard window when there is
// one (none in the unattended run).
class WinPrompts final : public ExtractorPrompts {
public:
    void setOwner(HWND owner) { m_owner = owner; }

    std::optional<std::string> password(const std::string& entryName) override;
    std::optional<std::string> partLocation(int part, const std::string& suggestion) override;
    bool insertDisk(int part, char drive) override;
    OverwriteAnswer confirmOverwrite(const std::string& path) override;
    ErrorAnswer extractionError(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    void folderCreationError(const std::string& path) override;
    void archiveError(const std::string& message) override;

private:
    HWND m_owner = nullptr;
};

} // namespace corvalen::sfx::windows
