/*
 * Gives the extractor its file-system helpers: turning stored entry names into relative paths that
 * stay under the destination, putting DOS dates, times and attributes onto extracted files,
 * removing a file before it is replaced, and finding the numbered parts of a spanned archive. Part
 * lookup chains three steps. partNamePattern builds a wildcard from the executable's name,
 * matchesPattern filters a folder's files by it, and findPartFile opens each match in sorted order
 * and reads its part number. The only state kept between calls is the per-thread cache in
 * dosToTime.
 */
#include "file_system.h"

#include "archive_header.h"
#include "disk.h"
#include "file_io.h"
#include "zip_format.h"

#include <cctype>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace corvalen::sfx {

std::optional<std::filesystem::path> safeEntryPath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    // Rejects a drive-qualified name such as "C:x", even when no separator follows the colon.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    std::filesystem::path path;
    std::size_t start = 0;
    // Splits on either separator and rebuilds the path one part at a time, dropping empty and "."
    // parts, so "a//./b\c" becomes a/b/c. The loop runs while start <= size so that the text after
    // the last separator is visited. A trailing separator yields an empty part, which is skipped,
    // and start then passes the size and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
#ifdef _WIN32
        if (part.find(':') != std::string_view::npos)
            return std::nullopt;
        // u8path reads the part as UTF-8, where a plain narrow string would be taken in the
        // Windows code page.
        path /= std::filesystem::u8path(part);
#else
        path /= std::string(part);
#endif
    }
    // A name made only of separators and dots, such as "./", leaves nothing and is refused.
    if (path.empty())
        return std::nullopt;
    return path;
}

std::time_t dosToTime(std::uint16_t dosDate, std::uint16_t dosTime) {
    // The entries of a bundle mostly share a time, and each conversion reads the time zone again
    // (a stat of the zone file): the last answer is kept.
    thread_local std::uint32_t lastStamp = 0;
    thread_local std::time_t lastTime = 0;
    thread_local bool known = false;
    // Both fields are packed into one 32-bit key, so the cache is used only when date and time
    // both repeat.
    const std::uint32_t stamp = (static_cast<std::uint32_t>(dosDate) << 16) | dosTime;
    if (known && stamp == lastStamp)
        return lastTime;
    std::tm t{};
    // Date bits hold the year since 1980 in 15-9, the month in 8-5 and the day in 4-0. Time bits
    // hold the hour in 15-11, the minute in 10-5 and halved seconds in 4-0, so time 0x688F gives
    // 13:04:30.
    t.tm_year = 80 + (dosDate >> 9);
    t.tm_mon = ((dosDate >> 5) & 0x0F) - 1;
    t.tm_mday = dosDate & 0x1F;
    t.tm_hour = dosTime >> 11;
    t.tm_min = (dosTime >> 5) & 0x3F;
    t.tm_sec = (dosTime & 0x1F) * 2;
    // -1 lets mktime work out whether daylight saving applies to that local time.
    t.tm_isdst = -1;
    lastTime = std::mktime(&t);
    lastStamp = stamp;
    known = true;
    return lastTime;
}

bool setFileTimes(const std::filesystem::path& file, std::time_t when) {
#ifdef _WIN32
    // File times count 100-nanosecond steps from 1601; time_t counts seconds from 1970.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(when) + 11644473600ULL) * 10000000ULL;
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // FILE_FLAG_BACKUP_SEMANTICS lets the handle open a folder as well as a file.
    const HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetFileTime(handle, &time, &time, &time) != FALSE;
    CloseHandle(handle);
    return set;
#else
    // Access and modification times both get `when` with zero nanoseconds; flag 0 follows a
    // symbolic link to its target.
    const timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
#endif
}

void applyDosAttributes(const std::filesystem::path& file, std::uint8_t attributes) {
#ifdef _WIN32
    constexpr std::uint8_t kKept =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // Only the four kept bits pass. With none of them set, the file gets the normal attribute
    // instead of zero.
    const DWORD wanted = attributes & kKept;
    SetFileAttributesW(file.c_str(), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
#else
    if ((attributes & kDosReadOnly) == 0)
        return;
    std::error_code ec;
    // Errors land in ec and are ignored, so a file whose permissions cannot change is left as it
    // is.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove, ec);
#endif
}

bool removeExistingFile(const std::filesystem::path& file) {
    // A missing file counts as removed, and a folder of that name is never removed and gives
    // false.
    switch (disk::kindOf(file)) {
    case disk::Kind::Missing:
        return true;
    case disk::Kind::Folder:
        return false;
    default:
        break;
    }
#ifdef _WIN32
    // Clearing attributes and write protection first lets a read-only file be deleted.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    disk::makeWritable(file);
    return disk::remove(file);
}

std::string partNamePattern(std::string_view fileName) {
    const std::size_t n = fileName.size();
    // For example, "setup1.exe" (10 characters) gives "setu*.exe" and "ab.exe" gives "ab*.exe". A
    // name of 4 characters or fewer gives "*" followed by the whole name.
    const std::string_view last4 = fileName.substr(n > 4 ? n - 4 : 0);
    const std::string_view head = n > 8 ? fileName.substr(0, 4) : fileName.substr(0, n > 4 ? n - 4 : 0);
    return std::string(head) + "*" + std::string(last4);
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    // This is a greedy match with one backtrack point: after a mismatch that follows a "*", the
    // star takes one more character of the name and matching resumes. Matching "setup2.exe" to
    // "setu*.exe" lets the star swallow "p2" before ".exe" matches.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<std::filesystem::path> findPartFile(const std::filesystem::path& folder,
                                                  std::string_view pattern, int part) {
    std::vector<std::filesystem::path> candidates;
    for (auto& file : disk::filesIn(folder)) {
        if (matchesPattern(file.filename().string(), pattern))
            candidates.push_back(std::move(file));
    }
    // Sorting makes the result independent of the listing order, and the first path in that order
    // with the right part number wins.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& candidate : candidates) {
        BinaryFile file = BinaryFile::open(candidate, BinaryFile::Mode::Read);
        // Files too short to hold the part-number field are skipped before it is read.
        if (file.isOpen() && file.size() > kAnotherPartPosition && readPartNumber(file) == part)
            return candidate;
    }
    return std::nullopt;
}

} // namespace corvalen::sfx
