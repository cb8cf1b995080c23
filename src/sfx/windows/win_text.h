#pragma once

// UTF-8, the engine's text, to and from the wide text of the Win32 calls.

#include <string>

namespace corvalen::sfx::windows {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

} // namespace corvalen::sfx::windows
