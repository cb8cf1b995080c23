/*
 * Maps Windows-style paths from the archive onto this machine and decides where the parts of a
 * spanned archive are searched for. The search covers the executable's folder first and an
 * optional extra folder second. A run from floppy drive A or B is recognised from the drive
 * letter, so the caller can ask for a disk instead.
 */
#include "host_paths.h"

#include "disk.h"
#include "extractor.h"

#include <cctype>

namespace corvalen::sfx {

std::string displayPath(const std::filesystem::path& destination, std::string_view name) {
    std::string folder = destination.string();
    // A separator is added only when the folder lacks one; an empty destination leaves just the
    // stored name.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    return folder + std::string(name);
}

std::filesystem::path executableFolder(const std::filesystem::path& executable) {
    // A bare name such as "setup.exe" has an empty parent, and "." takes its place.
    return executable.parent_path().empty() ? std::filesystem::path(".") : executable.parent_path();
}

std::vector<std::filesystem::path> partSearchFolders(const std::filesystem::path& executable,
                                                     const std::filesystem::path& partSearchFolder) {
    std::vector<std::filesystem::path> folders{executableFolder(executable)};
    if (!partSearchFolder.empty())
        folders.push_back(partSearchFolder);
    return folders;
}

std::optional<char> floppyDrive(std::string_view executable) {
    // Only an "X:" prefix is examined, so a relative or UNC path never counts as a floppy.
    if (executable.size() < 2 || executable[1] != ':')
        return std::nullopt;
    const char drive = executable[0];
    if (drive == 'a' || drive == 'A' || drive == 'b' || drive == 'B')
        return drive;
    return std::nullopt;
}

bool makeFolder(const std::filesystem::path& folder) {
    return disk::makeFolders(folder);
}

std::filesystem::path hostFolder(const std::string& windowsPath, const std::filesystem::path& home) {
#ifdef _WIN32
    (void)home;
    return std::filesystem::u8path(windowsPath);
#else
    std::string path = windowsPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // A drive-qualified path is re-rooted under `home`, or "/" when home is empty: "C:\Apps\x"
    // with home "/h" becomes "/h/Apps/x". Any other path only has its backslashes turned into
    // slashes.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        std::string rest = path.substr(2);
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        return (home.empty() ? std::filesystem::path("/") : home) / rest;
    }
    return path;
#endif
}

} // namespace corvalen::sfx
