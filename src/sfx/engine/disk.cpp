/*
 * Gives the engine its file-system operations twice: on Windows through the system's
 * wide-character calls, elsewhere through std::filesystem's error_code overloads, so nothing
 * throws. Failures come back as false, nullopt, an empty path or an empty list, and removeTree
 * gives up silently. On Windows, folder paths are trimmed by withoutTrailingSeparator before
 * folder calls, while kindOf, fileSize and filesIn pass the path unchanged. Since kindOf reports a
 * reparse point as Other, removeTree removes a linked folder as one entry and never walks into it.
 */
#include "disk.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvalen::sfx::disk {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// Windows' own text for a folder path without a trailing separator (except a drive's root).
std::wstring withoutTrailingSeparator(const fs::path& path) {
    // The size guard keeps a drive root such as "C:\" whole, while "C:\tmp\\" becomes "C:\tmp".
    std::wstring text = path.wstring();
    while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/'))
        text.pop_back();
    return text;
}

} // namespace

Kind kindOf(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == kNoAttributes)
        return Kind::Missing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return Kind::Other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder : Kind::File;
}

bool isFolder(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(withoutTrailingSeparator(path).c_str());
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool makeFolders(const fs::path& folder) {
    if (folder.empty())
        return false;
    if (isFolder(folder))
        return true;
    // The parent comes from the trimmed text, because parent_path of "C:\a\" is "C:\a", the folder
    // itself. A root's parent_path is the root again, which the parent != folder check below uses
    // to end the recursion.
    const fs::path parent = fs::path(withoutTrailingSeparator(folder)).parent_path();
    if (!parent.empty() && parent != folder && !isFolder(parent))
        makeFolders(parent);
    // The return value is ignored because CreateDirectoryW also fails on a folder that already
    // exists; isFolder decides the result.
    CreateDirectoryW(withoutTrailingSeparator(folder).c_str(), nullptr);
    return isFolder(folder);
}

bool makeNewFolder(const fs::path& folder) {
    return CreateDirectoryW(withoutTrailingSeparator(folder).c_str(), nullptr) != 0;
}

bool remove(const fs::path& path) {
    switch (kindOf(path)) {
    case Kind::Missing:
        return true;
    case Kind::Folder:
        return RemoveDirectoryW(withoutTrailingSeparator(path).c_str()) != 0;
    default:
        // DeleteFileW handles files and file links; if it fails, RemoveDirectoryW removes a
        // junction or folder link as the link itself.
        return DeleteFileW(path.c_str()) != 0 || RemoveDirectoryW(path.c_str()) != 0;
    }
}

void removeTree(const fs::path& folder) {
    if (kindOf(folder) == Kind::Folder) {
        WIN32_FIND_DATAW found;
        // FindFirstFileW also yields "." and "..", which are skipped below so the walk never
        // climbs back up.
        const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..")
                    removeTree(folder / name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    }
    // Runs for every kind: a file or link goes at once, and a folder goes only if its contents
    // were all removed.
    disk::remove(folder);
}

bool rename(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::optional<std::uintmax_t> fileSize(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    // The size is built from two 32-bit halves, so a high word of 1 and a low word of 5 give
    // 4294967301.
    return (std::uintmax_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void makeWritable(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(file.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

fs::path temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    // When the buffer is too small, GetTempPathW returns the size it needs rather than a length,
    // so anything above MAX_PATH + 1 counts as failure.
    return length == 0 || length > MAX_PATH + 1 ? fs::path() : fs::path(std::wstring(buffer, length));
}

fs::path workingFolder() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0)
        return {};
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    // The second call returns the length without the terminator, so a value at or above `needed`
    // means the path grew between the calls.
    if (length == 0 || length >= needed)
        return {};
    buffer.resize(length);
    return buffer;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files.push_back(folder / found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

#else

Kind kindOf(const fs::path& path) {
    std::error_code ec;
    // A failed query leaves a status that fs::exists rejects, so errors read as Missing.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status))
        return Kind::Missing;
    if (fs::is_directory(status))
        return Kind::Folder;
    return fs::is_regular_file(status) ? Kind::File : Kind::Other;
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool makeFolders(const fs::path& folder) {
    std::error_code ec;
    // create_directories returns false when the folder was already there, so only is_directory
    // decides the result.
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool makeNewFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::create_directory(folder, ec);
}

bool remove(const fs::path& path) {
    std::error_code ec;
    // fs::remove reports no error when nothing is there, so a missing path gives true, as on
    // Windows.
    fs::remove(path, ec);
    return !ec;
}

void removeTree(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

bool rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

std::optional<std::uintmax_t> fileSize(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? std::nullopt : std::optional(size);
}

void makeWritable(const fs::path& file) {
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
}

fs::path temporaryFolder() {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    return ec ? fs::path() : folder;
}

fs::path workingFolder() {
    std::error_code ec;
    fs::path folder = fs::current_path(ec);
    return ec ? fs::path() : folder;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Links are followed here, so a link to a plain file is listed and a link to a folder is
        // not.
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    return files;
}

#endif

} // namespace corvalen::sfx::disk
