#pragma once

// Small modal dialogs made from templates built in memory, so the program carries no resource
// script: a question with a line to type in, and a message with buttons of its own.

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace corvalen::sfx::windows {

// A line of text asked for under `prompt`; nullopt when the operator cancels. `masked` hides what is
// typed (passwords).
std::optional<std::wstring> askText(HWND owner, const std::wstring& title, const std::wstring& prompt,
                                    const std::wstring& initial, bool masked);

struct DialogButton {
    int id = 0;
    std::wstring caption;
};

// `text` above a row of buttons, the first of them the default; returns the id of the button pressed,
// or IDCANCEL when the dialog is closed otherwise (Escape or the close box).
int askButtons(HWND owner, const std::wstring& title, const std::wstring& text,
               const std::vector<DialogButton>& buttons);

} // namespace corvalen::sfx::windows
