#include "window_layout.h"

#include <algorithm>

namespace corvalen::appearance {

namespace {

// A panel's place as fractions of the window's inside width (left, width) and height (top,
// height). The check-in panel and the member panel keep the classic window's places; the others
// fill the areas the lines bound, at least 1.2% of the width and 1.1% of the height clear of each
// inner line, and 2% of the width and 2.5% of the height from the window's edges: more than the
// 120-twip margin once the window is at least its minimum size.
struct Fractions {
    double left, top, width, height;
};

constexpr Fractions kCheckIn{0.0104, 0.0197, 0.3431, 0.2135};
constexpr Fractions kMemberPanel{0.01, 0.2524, 0.3431, 0.414};
constexpr Fractions kNetFigures{0.02, 0.69, 0.3331, 0.2};
constexpr Fractions kEndOfNet{0.02, 0.905, 0.3331, 0.07};
constexpr Fractions kStationsAbovePreamble{0.372, 0.0197, 0.345, 0.64};
constexpr Fractions kStationsFullHeight{0.372, 0.0197, 0.345, 0.9553};
constexpr Fractions kPreamble{0.372, 0.69, 0.345, 0.285};
constexpr Fractions kSearch{0.745, 0.0197, 0.235, 0.54};
constexpr Fractions kBirthdays{0.745, 0.585, 0.235, 0.175};
constexpr Fractions kDeletedStations{0.745, 0.79, 0.235, 0.105};
constexpr Fractions kMembers{0.745, 0.925, 0.235, 0.05};

// Inside the check-in panel, as fractions of the panel's width and height. The caption's place
// is the classic one; the box takes the rest of its row and the status line the row below.
constexpr Fractions kCallCaption{0.023, 0.184, 0.2024, 0.1917};
constexpr Fractions kCallBox{0.25, 0.1, 0.72, 0.45};
constexpr Fractions kStatusLine{0.023, 0.6, 0.947, 0.36};

// On a narrow window the fixed margin reaches past the 1% of the width at which the classic places
// put the check-in and member panels; there a panel's left edge is held this far inside the
// painted rectangle, so that it never lies on the line. Every other edge is at its fraction.
constexpr double kClearOfLinePixels = 2.0;

QRectF scaled(const Fractions& f, const QSizeF& size) {
    return {f.left * size.width(), f.top * size.height(), f.width * size.width(), f.height * size.height()};
}

QRectF heldInside(QRectF rect, const QRectF& area) {
    rect.setLeft(std::max(rect.left(), area.left() + kClearOfLinePixels));
    return rect;
}

struct Divisions {
    double margin, left, right, bottom;
    double leftColumn, rightColumn, checkInRow, preambleRow;
    std::array<double, 3> rightRows;
};

Divisions divisions(const LayoutInput& in) {
    const double w = in.clientSize.width();
    const double h = in.clientSize.height();
    Divisions d{};
    d.margin = twipsToPixels(kMarginTwips, in.logicalDpi);
    d.left = d.margin;
    d.right = w - d.margin;
    d.bottom = h - d.margin;
    d.leftColumn = w / kLeftColumnDivisor;
    d.rightColumn = w / kRightColumnDivisor;
    d.checkInRow = h / kCheckInRowDivisor;
    d.preambleRow = h / kPreambleRowDivisor;
    for (std::size_t i = 0; i < kRightRowDivisors.size(); ++i)
        d.rightRows[i] = h / kRightRowDivisors[i];
    return d;
}

QRectF between(double left, double top, double right, double bottom) {
    return {QPointF(left, top), QPointF(right, bottom)};
}

} // namespace

double twipsToPixels(double twips, double logicalDpi) {
    return twips * logicalDpi / 1440.0;
}

PaintedLines paintedLines(const LayoutInput& in) {
    const Divisions d = divisions(in);
    PaintedLines out;
    out.frame = between(d.left, d.margin, d.right, d.bottom);
    out.lines.reserve(7);
    out.lines.emplace_back(d.rightColumn, d.margin, d.rightColumn, d.bottom);
    for (double y : d.rightRows)
        out.lines.emplace_back(d.rightColumn, y, d.right, y);
    out.lines.emplace_back(d.leftColumn, d.margin, d.leftColumn, d.bottom);
    const double preambleRowEnd = in.preambleDisabled ? d.leftColumn : d.rightColumn;
    out.lines.emplace_back(d.left, d.preambleRow, preambleRowEnd, d.preambleRow);
    out.lines.emplace_back(d.left, d.checkInRow, d.leftColumn, d.checkInRow);
    return out;
}

WindowLayout layoutWindow(const LayoutInput& in) {
    const Divisions d = divisions(in);
    const QSizeF size = in.clientSize;
    WindowLayout out;
    out.painted = paintedLines(in);

    const QRectF checkInArea = between(d.left, d.margin, d.leftColumn, d.checkInRow);
    const QRectF memberArea = between(d.left, d.checkInRow, d.leftColumn, d.preambleRow);
    const QRectF figuresArea = between(d.left, d.preambleRow, d.leftColumn, d.bottom);
    const QRectF stationsArea =
        between(d.leftColumn, d.margin, d.rightColumn, in.preambleDisabled ? d.bottom : d.preambleRow);
    const QRectF preambleArea = between(d.leftColumn, d.preambleRow, d.rightColumn, d.bottom);
    const QRectF searchArea = between(d.rightColumn, d.margin, d.right, d.rightRows[0]);
    const QRectF birthdaysArea = between(d.rightColumn, d.rightRows[0], d.right, d.rightRows[1]);
    const QRectF deletedArea = between(d.rightColumn, d.rightRows[1], d.right, d.rightRows[2]);
    const QRectF membersArea = between(d.rightColumn, d.rightRows[2], d.right, d.bottom);

    const auto place = [&](Panel panel, const char* name, const Fractions& f, const QRectF& area,
                           bool shown = true) {
        out.panels[static_cast<std::size_t>(panel)] = {panel, name, heldInside(scaled(f, size), area), area,
                                                       shown};
    };
    place(Panel::CheckIn, "Fra1", kCheckIn, checkInArea);
    place(Panel::NetFigures, "fraFormData", kNetFigures, figuresArea);
    place(Panel::EndOfNet, "cmdExit", kEndOfNet, figuresArea);
    place(Panel::MemberPanel, "fraAdd", kMemberPanel, memberArea);
    place(Panel::Stations, "FraStations", in.preambleDisabled ? kStationsFullHeight : kStationsAbovePreamble,
          stationsArea);
    place(Panel::Search, "FraSearch", kSearch, searchArea);
    place(Panel::Birthdays, "FraBday", kBirthdays, birthdaysArea);
    place(Panel::DeletedStations, "fraDeletedStations", kDeletedStations, deletedArea);
    place(Panel::Members, "lblMembers", kMembers, membersArea);
    place(Panel::Preamble, "fraInfo", kPreamble, preambleArea, !in.preambleDisabled);

    const QSizeF checkIn = out.place(Panel::CheckIn).rect.size();
    out.checkInControls = {{"Label3", scaled(kCallCaption, checkIn)},
                           {"TxtChkin", scaled(kCallBox, checkIn)},
                           {"lblStatus", scaled(kStatusLine, checkIn)}};

    // The small screen's narrower buttons and search caption need smaller type.
    if (in.screenIs1024x768)
        out.fontOverrides = {{"CmdChange", 10}, {"cmdHide", 9}, {"LblNF1", 9}};
    return out;
}

} // namespace corvalen::appearance
