#pragma once

// The answers of a run that nobody attends (a forced destination: another program started the
// bundle and waits for its exit status). No question reaches a window: what cannot be answered
// without the operator (a password, the place of a part) is cancelled, an existing file is replaced,
// an entry that cannot be written is given up, and every such event is noted for the program's log.

#include "extractor.h"

#include <string>
#include <vector>

namespace corvalen::sfx {

class UnaskedPrompts final : public ExtractorPrompts {
public:
    std::optional<std::string> password(const std::string& entryName) override;
    std::optional<std::string> partLocation(int part, const std::string& suggestion) override;
    bool insertDisk(int part, char drive) override;
    OverwriteAnswer confirmOverwrite(const std::string& path) override;
    ErrorAnswer extractionError(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    void folderCreationError(const std::string& path) override;
    void archiveError(const std::string& message) override;

    // One line for each question answered without asking that ended badly, in order.
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    std::vector<std::string> m_notes;
};

} // namespace corvalen::sfx
