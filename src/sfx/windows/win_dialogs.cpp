/*
 * Builds dialog templates in memory and runs them as modal dialogs, so no resource script is
 * needed. TemplateBuilder writes the header and then each item. askText and askButtons lay out
 * their controls in dialog units, pass the finished template to DialogBoxIndirectParamW, and let
 * textProc or buttonsProc end the dialog. askText hands its TextState to textProc through the
 * dialog's lParam. textProc keeps a pointer to it in DWLP_USER so it can write the answer when OK
 * is pressed.
 */
#include "win_dialogs.h"

#include <cstdint>

namespace corvalen::sfx::windows {

namespace {

constexpr int kPromptId = 1000;
constexpr int kEditId = 1001;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// A DLGTEMPLATE and its items, written word by word as the dialog manager reads them.
class TemplateBuilder {
public:
    // The DS_SETFONT style used here requires a point size and a face name after the title; the
    // trailing 8 and the face name fill that slot.
    TemplateBuilder(DWORD style, const std::wstring& title, short width, short height) {
        addDword(style);
        addDword(0); // extended style
        // Remembers where the item count lies, because addItem increments that word after it
        // writes each item.
        m_countAt = m_words.size();
        addWord(0); // number of items, filled in as they come
        addWord(0);
        addWord(0);
        addWord(WORD(width));
        addWord(WORD(height));
        addWord(0); // no menu
        addWord(0); // the standard dialog class
        addText(title);
        addWord(8);
        addText(L"MS Shell Dlg");
    }

    void addItem(WORD itemClass, int id, DWORD style, short x, short y, short width, short height,
                 const std::wstring& text) {
        // Alignment is counted in words from the template's start, so an odd word count needs one
        // word of padding.
        if (m_words.size() % 2 != 0)
            addWord(0); // items start on a DWORD boundary
        addDword(style | WS_CHILD | WS_VISIBLE);
        addDword(0);
        addWord(WORD(x));
        addWord(WORD(y));
        addWord(WORD(width));
        addWord(WORD(height));
        addWord(WORD(id));
        // 0xFFFF means that the next word is a predefined class atom (kButtonClass and the
        // others), not a class name.
        addWord(0xFFFF);
        addWord(itemClass);
        addText(text);
        addWord(0); // no creation data
        ++m_words[m_countAt];
    }

    // The pointer points into m_words, so every item must be added before get is called, and the
    // builder must outlive the dialog call.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void addWord(WORD w) { m_words.push_back(w); }
    void addDword(DWORD d) {
        addWord(LOWORD(d));
        addWord(HIWORD(d));
    }
    void addText(const std::wstring& text) {
        for (wchar_t c : text)
            addWord(WORD(c));
        addWord(0);
    }

    std::vector<WORD> m_words;
    std::size_t m_countAt = 0;
};

constexpr DWORD kDialogStyle = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;

struct TextState {
    std::wstring initial;
    std::wstring answer;
};

INT_PTR CALLBACK textProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // lParam is the TextState pointer that askText passed to DialogBoxIndirectParamW; storing
        // it lets the WM_COMMAND branch find it again.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* state = reinterpret_cast<TextState*>(lParam);
        SetDlgItemTextW(dialog, kEditId, state->initial.c_str());
        // Selects the whole initial text, so typing replaces it.
        SendDlgItemMessageW(dialog, kEditId, EM_SETSEL, 0, -1);
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetFocus(GetDlgItem(dialog, kEditId));
        // Returning FALSE keeps the dialog manager from moving the focus to its own choice of
        // control.
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* state = reinterpret_cast<TextState*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const int length = GetWindowTextLengthW(GetDlgItem(dialog, kEditId));
            // The buffer has one extra character for the terminator written by GetDlgItemTextW;
            // the resize then drops it.
            std::wstring text(std::size_t(length) + 1, L'\0');
            GetDlgItemTextW(dialog, kEditId, text.data(), length + 1);
            text.resize(std::size_t(length));
            state->answer = text;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // Esc and the close box also arrive as IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK buttonsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return TRUE;
    case WM_COMMAND:
        // The close box and Esc send IDCANCEL with notification code 0, which equals BN_CLICKED,
        // so they also end the dialog, returning IDCANCEL.
        if (HIWORD(wParam) == BN_CLICKED) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

std::optional<std::wstring> askText(HWND owner, const std::wstring& title, const std::wstring& prompt,
                                    const std::wstring& initial, bool masked) {
    TemplateBuilder dialog(kDialogStyle, title, 260, 86);
    dialog.addItem(kStaticClass, kPromptId, SS_LEFT, 7, 7, 246, 28, prompt);
    dialog.addItem(kEditClass, kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | (masked ? ES_PASSWORD : 0),
                   7, 40, 246, 13, L"");
    dialog.addItem(kButtonClass, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 148, 64, 50, 15, L"&OK");
    dialog.addItem(kButtonClass, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 203, 64, 50, 15, L"&Cancel");
    TextState state{initial, {}};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, textProc,
                                                   reinterpret_cast<LPARAM>(&state));
    // Any result but IDOK gives nullopt, including Cancel and a failed dialog (-1).
    if (result != IDOK)
        return std::nullopt;
    return state.answer;
}

int askButtons(HWND owner, const std::wstring& title, const std::wstring& text,
               const std::vector<DialogButton>& buttons) {
    constexpr short kButtonWidth = 54;
    constexpr short kGap = 5;
    // For example, three buttons give 3 × 59 − 5 = 172. With the 7-unit margins that makes 186, so
    // the dialog keeps its 260-unit minimum width.
    const short rowWidth = short(buttons.size() * (kButtonWidth + kGap) - kGap);
    const short width = rowWidth + 14 > 260 ? short(rowWidth + 14) : short(260);
    TemplateBuilder dialog(kDialogStyle, title, width, 78);
    dialog.addItem(kStaticClass, kPromptId, SS_LEFT, 7, 7, short(width - 14), 44, text);
    // Right-aligns the row: for the three buttons, x starts at 260 − 7 − 172 = 81, and the last
    // button ends at 253.
    short x = short(width - 7 - rowWidth);
    bool first = true;
    for (const DialogButton& button : buttons) {
        dialog.addItem(kButtonClass, button.id, (first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, x,
                       56, kButtonWidth, 15, button.caption);
        x = short(x + kButtonWidth + kGap);
        first = false;
    }
    // Returns the id of the clicked button, IDCANCEL for Esc or the close box, or −1 when the
    // dialog cannot be created.
    return int(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, buttonsProc, 0));
}

} // namespace corvalen::sfx::windows
