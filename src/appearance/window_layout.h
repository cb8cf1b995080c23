#pragma once

#include <array>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace corvalen::appearance {

// Where the main window's panels stand and which lines it paints, as arithmetic on the window's
// inside size: no widgets, so the window places its controls from it on resize and paints the
// lines from it on paint.

// The painted rectangle and lines stand this far inside the window, in twips (1440 to the inch).
inline constexpr double kMarginTwips = 120.0;

// The window's inside size is divided by these to find the columns and rows.
inline constexpr double kRightColumnDivisor = 1.37;
inline constexpr double kLeftColumnDivisor = 2.79;
inline constexpr std::array<double, 3> kRightRowDivisors = {1.75, 1.29, 1.1};
inline constexpr double kPreambleRowDivisor = 1.49;
inline constexpr double kCheckInRowDivisor = 4.13;

struct LayoutInput {
    QSizeF clientSize;             // the window's inside size, in pixels
    double logicalDpi = 96.0;      // of the window's screen
    bool preambleDisabled = false; // "Disable Preamble/Instructions Window"
    bool screenIs1024x768 = false; // read once at start-up
};

// Twips to pixels at the screen's logical resolution.
double twipsToPixels(double twips, double logicalDpi);

struct PaintedLines {
    QRectF frame; // the rectangle
    std::vector<QLineF> lines;
};

// What the paint event draws, in the line colour; nothing is placed.
PaintedLines paintedLines(const LayoutInput& in);

enum class Panel {
    CheckIn,         // Fra1: the CALL box and the status line
    NetFigures,      // fraFormData, "NET INFO"
    EndOfNet,        // cmdExit, "73"
    MemberPanel,     // fraAdd (the station picture takes the same place)
    Stations,        // FraStations
    Search,          // FraSearch
    Birthdays,       // FraBday
    DeletedStations, // fraDeletedStations
    Members,         // lblMembers
    Preamble,        // fraInfo
};
inline constexpr int kPanelCount = 10;

struct PanelPlace {
    Panel panel;
    const char* objectName;
    QRectF rect;
    QRectF area; // bounded by the painted lines
    bool shown = true;
};

// The controls of the check-in panel, placed in the panel's own coordinates.
struct ControlPlace {
    const char* objectName;
    QRectF rect;
};

// A font the 1024 by 768 screen gives a control in place of its own.
struct FontOverride {
    const char* objectName;
    int pointSize;
};

struct WindowLayout {
    PaintedLines painted;
    std::array<PanelPlace, kPanelCount> panels;
    std::vector<ControlPlace> checkInControls; // Label3, TxtChkin, lblStatus (lblIDTime shares it)
    std::vector<FontOverride> fontOverrides;   // empty except on a 1024 by 768 screen

    const PanelPlace& place(Panel panel) const { return panels[static_cast<std::size_t>(panel)]; }
};

WindowLayout layoutWindow(const LayoutInput& in);

} // namespace corvalen::appearance
