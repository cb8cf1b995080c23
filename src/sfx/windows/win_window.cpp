/*
 * Builds and drives the Win32 wizard window. The constructor registers the class, centres a frame
 * around a fixed client size, makes the fonts and hands the window to the prompts before starting
 * the flow. Each page change destroys the old child controls and creates new ones from the layout
 * the shared wizard code gives for that page; the old controls are hidden at once and destroyed
 * later through a posted message. A static pointer to the live window lets the static preTranslate
 * serve both the window's loop and the engine's message pump.
 */
#include "win_window.h"

#include "sfx/engine/prompt_texts.h"
#include "sfx/wizard/texts.h"
#include "win_dialogs.h"
#include "win_engine_side.h"
#include "win_text.h"

#include <shlobj.h>

namespace corvalen::sfx::windows {

namespace {

using namespace wizard;

// Must match the value handled in win_window_paint.cpp, where the posted message destroys the
// hidden controls.
constexpr UINT kDestroyRemoved = WM_APP + 1;
// The destination edit is capped at this many characters. editText's buffer holds this many plus a
// terminator, so a full edit is read whole.
constexpr int kMaxDestination = 259;

// Points to the most recently built window; only that window's destructor clears it. preTranslate
// reads it.
WizardWindow* s_current = nullptr;

const std::wstring& programTitle() {
    static const std::wstring title = widen(std::string(sfx::texts::kProgramTitle));
    return title;
}

// Measures the line height of `font` from the extent of a short sample, and puts the previously
// selected font back afterward.
int heightOfXj(HDC dc, HFONT font) {
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Xj", 2, &size);
    SelectObject(dc, old);
    return size.cy;
}

} // namespace

WizardWindow::WizardWindow(Setup setup, WizardFlow::Options options, ExtractionSide& side,
                           WinPrompts& prompts)
    : m_setup(std::move(setup)), m_prompts(prompts), m_flow(*this, side, std::move(options)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));     // IDI_APPLICATION
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = programTitle().c_str();
    RegisterClassExW(&windowClass); // a second window finds the class already there

    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
    const DWORD exStyle = m_setup.topmost ? WS_EX_TOPMOST : 0;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Grows the wanted client rectangle to the outer size for this style, so the pages get exactly
    // kClientWidth by kClientHeight.
    AdjustWindowRectEx(&frame, kStyle, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the primary screen; the result goes negative when the frame is larger than the
    // screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    m_window = CreateWindowExW(exStyle, programTitle().c_str(), programTitle().c_str(), kStyle, x, y, width,
                               height, nullptr, nullptr, instance, this);
    // The fonts need the window's device context, and they must exist before start(), because the
    // first page's controls take m_bodyFont and its layout takes m_heights.
    makeFonts();
    s_current = this;
    m_prompts.setOwner(m_window);
    // The flow starts last, after the window, the fonts, s_current and the prompts' owner are all
    // set.
    m_flow.start();
}

WizardWindow::~WizardWindow() {
    // The pointer is cleared only if it is still ours, so a newer window keeps its place.
    if (s_current == this)
        s_current = nullptr;
    m_prompts.setOwner(nullptr);
    // DestroyWindow triggers WM_DESTROY, which sets m_window to null and posts the quit message.
    if (m_window)
        DestroyWindow(m_window);
    if (m_titleFont)
        DeleteObject(m_titleFont);
    if (m_bodyFont)
        DeleteObject(m_bodyFont);
}

void WizardWindow::makeFonts() {
    const HDC dc = GetDC(m_window);
    // Point sizes become negative pixel heights, which ask for the character height rather than
    // the cell height. At 96 dpi, 16 points gives -MulDiv(16, 96, 72) = -21, and 8 points gives
    // -11.
    const int title = -MulDiv(16, GetDeviceCaps(dc, LOGPIXELSY), 72);
    const int body = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    m_titleFont =
        CreateFontW(title, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    m_bodyFont =
        CreateFontW(body, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
    // If the first face cannot be created, Arial is used for the body font at the same height.
    if (!m_bodyFont)
        m_bodyFont =
            CreateFontW(body, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    // These heights are what the shared layout code uses to place the page's controls and painted
    // text.
    m_heights = {heightOfXj(dc, m_titleFont), heightOfXj(dc, m_bodyFont)};
    ReleaseDC(m_window, dc);
}

void WizardWindow::run() {
    ShowWindow(m_window, SW_SHOWNORMAL);
    UpdateWindow(m_window);
    MSG message;
    // The loop ends when WM_DESTROY clears m_window, or when GetMessageW returns 0 for WM_QUIT or
    // -1 on failure.
    while (m_window && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool WizardWindow::preTranslate(MSG& message) {
    WizardWindow* self = s_current;
    if (!self || !self->m_window)
        return false;
    // Only messages for this window or its children are filtered; other dialogs, such as the
    // askText ones, keep their own keys.
    if (message.hwnd != self->m_window && !IsChild(self->m_window, message.hwnd))
        return false;
    // Enter and Escape go to the flow instead of the focused control, so even a focused edit
    // cannot take them.
    if (message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        self->m_flow.key(message.wParam == VK_RETURN ? Key::Enter : Key::Escape);
        return true;
    }
    // IsDialogMessageW moves focus with Tab between WS_TABSTOP controls. When it returns true, the
    // message is already handled and must not be dispatched again.
    return IsDialogMessageW(self->m_window, &message) != 0;
}

void WizardWindow::removeControls() {
    // The button that asked for the change is still in its own message handler: hide it now and
    // destroy it once that call is over.
    for (const auto& [id, control] : m_controls) {
        ShowWindow(control, SW_HIDE);
        // With its id set to 0, any notification the hidden control still sends is ignored by the
        // WM_COMMAND handler.
        SetWindowLongPtrW(control, GWLP_ID, 0);
        m_removed.push_back(control);
    }
    m_controls.clear();
    // The message is posted, not sent, so the controls are destroyed only after the current
    // handler returns.
    PostMessageW(m_window, kDestroyRemoved, 0, 0);
}

HWND WizardWindow::makeControl(const ControlPlacement& placement) {
    const Rect& r = placement.rect;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    // BUTTON is the default class; every case except Button replaces it.
    const wchar_t* windowClass = L"BUTTON";
    std::wstring text;
    switch (placement.kind) {
    case ControlKind::Button:
        style |= WS_TABSTOP | (placement.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        text = widen(placement.caption);
        break;
    case ControlKind::WelcomeBox:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
        exStyle = WS_EX_CLIENTEDGE;
        // The welcome text is already wide, so it is copied without conversion.
        text = m_setup.welcome;
        break;
    case ControlKind::PathEdit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::ProgressFrame:
        windowClass = L"STATIC";
        // Owner-drawn, so the parent gets WM_DRAWITEM for this control and paintProgress draws the
        // bar.
        style |= SS_OWNERDRAW;
        break;
    case ControlKind::StatusLine:
        windowClass = L"STATIC";
        style |= SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE;
        break;
    }
    const HWND control =
        CreateWindowExW(exStyle, windowClass, text.c_str(), style, r.x, r.y, r.width, r.height, m_window,
                        reinterpret_cast<HMENU>(INT_PTR(placement.id)), GetModuleHandleW(nullptr), nullptr);
    // FALSE means the control is not redrawn now; showPage invalidates the whole window once every
    // control exists.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_bodyFont), FALSE);
    if (placement.kind == ControlKind::PathEdit)
        SendMessageW(control, EM_LIMITTEXT, kMaxDestination, 0);
    return control;
}

void WizardWindow::showPage(Page page) {
    removeControls();
    // -1 marks "no progress yet": paintProgress draws it as an empty bar, and the first report
    // always differs from it, so the bar repaints.
    m_progress = -1;
    HWND focus = nullptr;
    for (const ControlPlacement& placement : controlsFor(page, m_heights, m_flow.backHidden())) {
        const HWND control = makeControl(placement);
        m_controls[placement.id] = control;
        // Focus goes to a default control, or else to the first Cancel seen. A default control
        // later in the list still wins, so Cancel followed by a default Next focuses Next.
        if (placement.isDefault || (!focus && placement.id == kCancel))
            focus = control;
    }
    if (focus)
        SetFocus(focus);
    // Erasing the background clears the hand-painted text of the previous page.
    InvalidateRect(m_window, nullptr, TRUE);
}

std::string WizardWindow::editText() const {
    const auto edit = m_controls.find(kEdit);
    // Outside the destination page, or when the edit is absent, the flow's stored destination is
    // returned instead.
    if (edit == m_controls.end() || m_flow.page() != Page::Destination)
        return m_flow.destination();
    wchar_t text[kMaxDestination + 1] = {};
    // The count includes the terminator, so up to kMaxDestination characters are read, which
    // matches the edit's cap.
    GetWindowTextW(edit->second, text, kMaxDestination + 1);
    return narrow(text);
}

void WizardWindow::setEditText(const std::string& text) {
    if (const auto edit = m_controls.find(kEdit); edit != m_controls.end())
        SetWindowTextW(edit->second, widen(text).c_str());
}

void WizardWindow::closeWindow() {
    // WM_DESTROY follows, which clears m_window and ends run's loop.
    if (m_window)
        DestroyWindow(m_window);
}

std::optional<std::string> WizardWindow::pickFolder() {
    const std::wstring title = widen(wizard::texts::kBrowseTitle);
    BROWSEINFOW browse{};
    browse.hwndOwner = m_window;
    browse.lpszTitle = title.c_str();
    // Only folders in the file system can be chosen.
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen)
        return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(chosen, path) != FALSE;
    // The item list is freed whether or not it produced a path.
    CoTaskMemFree(chosen);
    if (!named)
        return std::nullopt;
    return narrow(path);
}

bool WizardWindow::askCreateFolder(const std::string& folder) {
    return m_prompts.createFolder(folder);
}

void WizardWindow::showFolderCreationError(const std::string& folder) {
    m_prompts.folderCreationError(folder);
}

bool WizardWindow::confirmAbort() {
    const std::wstring text = widen(wizard::texts::kAbortLine1) + L"\n\n" + widen(wizard::texts::kAbortLine2);
    constexpr int kContinue = 1200;
    constexpr int kAbort = 1201;
    // Returns true only for the abort button. Continue, which is first and so the default, returns
    // false, as do Escape and the close box, which give IDCANCEL.
    return askButtons(m_window, widen(wizard::texts::kAbortTitle), text,
                      {{kContinue, widen(wizard::texts::kAbortContinue)},
                       {kAbort, widen(wizard::texts::kAbortCancel)}}) == kAbort;
}

} // namespace corvalen::sfx::windows
