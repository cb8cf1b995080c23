#pragma once

#include "sfx/wizard/page_layout.h"
#include "sfx/wizard/wizard_flow.h"
#include "win_prompts.h"

#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace corvalen::sfx::windows {

// The wizard window in plain Win32: four pages painted by hand with a few child controls each.
class WizardWindow final : public wizard::WizardView {
public:
    struct Setup {
        std::wstring title;   // the header's title, shown on the first page
        std::wstring welcome; // the header's welcome text, in the first page's box
        std::wstring summary; // "This archive contains ..." or the multi-volume line
        bool topmost = true;
    };

    WizardWindow(Setup setup, wizard::WizardFlow::Options options, wizard::ExtractionSide& side,
                 WinPrompts& prompts);
    ~WizardWindow() override;
    WizardWindow(const WizardWindow&) = delete;
    WizardWindow& operator=(const WizardWindow&) = delete;

    HWND handle() const { return m_window; }

    // Shows the window and runs its message loop until the window is gone.
    void run();

    // Enter, Escape and Tab for the wizard before the control with the focus sees them; true when the
    // message was used.
    static bool preTranslate(MSG& message);

    // WizardView
    void showPage(wizard::Page page) override;
    std::string editText() const override;
    void setEditText(const std::string& text) override;
    void closeWindow() override;
    std::optional<std::string> pickFolder() override;
    bool askCreateFolder(const std::string& folder) override;
    void showFolderCreationError(const std::string& folder) override;
    bool confirmAbort() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void makeFonts();
    void removeControls();
    HWND makeControl(const wizard::ControlPlacement& placement);
    void paint(HDC dc);
    void paintProgress(const DRAWITEMSTRUCT& item) const;
    HFONT fontFor(wizard::FontRole role) const {
        return role == wizard::FontRole::Title ? m_titleFont : m_bodyFont;
    }

    Setup m_setup;
    WinPrompts& m_prompts;
    HWND m_window = nullptr;
    HFONT m_titleFont = nullptr;
    HFONT m_bodyFont = nullptr;
    wizard::FontHeights m_heights;
    std::map<int, HWND> m_controls;
    std::vector<HWND> m_removed; // hidden now, destroyed once the call that removed them is over
    int m_progress = -1;
    wizard::WizardFlow m_flow;
};

} // namespace corvalen::sfx::windows
