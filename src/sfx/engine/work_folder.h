#pragma once

// The folder that holds the deciphered copies of an enciphered archive ("temp%d.zme"): one the
// caller names, or a private one made on first use under the system's temporary folder and removed
// with its files at the end.

#include <filesystem>
#include <vector>

namespace corvalen::sfx {

class WorkFolder {
public:
    WorkFolder() = default;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() { close(); }

    // The caller's folder; it stays when the files go.
    void use(const std::filesystem::path& folder);

    // The temporary file of part `part`, remembered for removeFiles().
    std::filesystem::path fileForPart(int part);

    // Deletes every file handed out so far.
    void removeFiles();

    // Deletes the files, and the private folder with them.
    void close();

private:
    std::filesystem::path m_folder;
    bool m_ownFolder = false;
    std::vector<std::filesystem::path> m_files;
};

} // namespace corvalen::sfx
