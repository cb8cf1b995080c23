/*
 * Converts between UTF-8 text and filesystem paths. On Windows it uses the system's wide-character
 * conversions. Elsewhere the bytes go straight into std::filesystem::path and back out.
 */
#include "utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvalen::sfx::wizard {

#ifdef _WIN32

// The system's own conversions: std::filesystem's would link the C++ locale machinery into
// Snapcrate.exe.
std::filesystem::path pathFromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    // The first call has no output buffer and only measures how many UTF-16 units are needed. The
    // second call fills a string of exactly that size, so no terminating null is added.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return std::filesystem::path(wide);
}

std::string pathToUtf8(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

#else

std::filesystem::path pathFromUtf8(const std::string& text) {
    return std::filesystem::path(text);
}

std::string pathToUtf8(const std::filesystem::path& path) {
    return path.string();
}

#endif

} // namespace corvalen::sfx::wizard
