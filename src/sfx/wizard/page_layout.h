#pragma once

#include <string>
#include <vector>

namespace corvalen::sfx::wizard {

enum class Page { Welcome = 0, Destination = 1, Extracting = 2, Complete = 3 };

// Command and control identifiers of the wizard window.
enum ControlId : int {
    kBack = 100,
    kNext = 101,
    kCancel = 102, // "Finish" on the last page
    kEdit = 103,   // the welcome text on page 0, the destination on page 1
    kProgressFrame = 104,
    kStatusLine = 106,
    kBrowse = 109,
};

inline constexpr int kClientWidth = 430;
inline constexpr int kClientHeight = 200;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Heights of the two fonts, measured once on "Xj".
struct FontHeights {
    int title = 0;
    int body = 0;
};

enum class ControlKind { Button, WelcomeBox, PathEdit, ProgressFrame, StatusLine };

struct ControlPlacement {
    int id = 0;
    ControlKind kind = ControlKind::Button;
    std::string caption; // buttons only
    Rect rect;
    bool isDefault = false;
};

// The child controls of a page. `backHidden`: the destination page opened after a failed unattended run.
std::vector<ControlPlacement> controlsFor(Page page, FontHeights heights, bool backHidden = false);

enum class FontRole { Title, Body };

// One line of text painted on the client area; `y` is its top. A centred line ignores `x`.
struct TextLine {
    std::string text;
    FontRole font = FontRole::Body;
    int x = 0;
    int y = 0;
    bool centred = false;
    bool operator==(const TextLine&) const = default;
};

struct EtchedLine {
    int y = 0;
    int fromX = 6;
    int toX = 424;
};

struct PagePainting {
    std::vector<EtchedLine> etched;
    std::vector<TextLine> lines;
};

// What the header gives the first page.
struct WelcomeTexts {
    std::string title;
    std::string summary;
};

PagePainting paintingFor(Page page, FontHeights heights, const WelcomeTexts& welcome);

} // namespace corvalen::sfx::wizard
