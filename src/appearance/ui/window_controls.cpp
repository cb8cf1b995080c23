/*
 * Gives each of the main window's controls the object name its widget must carry, in a table
 * indexed by the control's value and checked at compile time to follow the enumeration's order.
 * controlName() and controlNamed() look a name up by control or a control up by name. The two span
 * functions split one array of every control at the member panel, so the controls before it are
 * made with the window and the rest with the panel. WindowControls holds one guarded pointer per
 * control, and faults() compares a chosen set of them against the table.
 */
#include "window_controls.h"

#include <algorithm>
#include <utility>

namespace corvalen::appearance {

namespace {

using W = WindowControl;

// A row left out does not fail to compile here: the last entry is zero-filled as {Window,
// nullptr}, and inEnumerationOrder() rejects it because Window is not the last index.
constexpr std::array<std::pair<WindowControl, const char*>, kWindowControlCount> kControlNames{{
    {W::Window, "frmMain"},
    {W::CheckInFrame, "Fra1"},
    {W::CallCaption, "Label3"},
    {W::CallBox, "TxtChkin"},
    {W::StatusLine, "lblStatus"},
    {W::IdentificationTime, "lblIDTime"},
    {W::FiguresFrame, "fraFormData"},
    {W::NetControlCaption, "Label4"},
    {W::NetControl, "lblNetCtl"},
    {W::ChangeNetControl, "CmdChange"},
    {W::NetManagerCaption, "Label2"},
    {W::NetManager, "lblNetMgr"},
    {W::CheckInsCaption, "Label5"},
    {W::CheckInCount, "lblChkins"},
    {W::TrafficCaption, "Label1"},
    {W::TrafficCount, "lblTraffic"},
    {W::EndOfNet, "cmdExit"},
    {W::StationPicture, "Image1"},
    {W::StationsFrame, "FraStations"},
    {W::CheckInList, "lst1"},
    {W::SearchFrame, "FraSearch"},
    {W::UnknownCaption, "LblNF1"},
    {W::SuggestCaption, "lblSG"},
    {W::UnknownList, "lstNF"},
    {W::SuggestionList, "lstSG"},
    {W::ClearSearch, "cmdHide"},
    {W::MemberCountPanel, "fraMembers"},
    {W::MemberCount, "lblMembers"},
    {W::MemberCountCaption, "Label6"},
    {W::BirthdaysFrame, "FraBday"},
    {W::BirthdayList, "lst2"},
    {W::DeletedFrame, "fraDeletedStations"},
    {W::DeletedList, "lstDS"},
    {W::InfoFrame, "fraInfo"},
    {W::PreambleOption, "optPreamble"},
    {W::InstructionsOption, "optInstructions"},
    {W::InfoText, "rtfInfo"},
    {W::MemberPanel, "fraAdd"},
    {W::ModeCaption, "lblMode"},
    {W::MemberCallCaption, "lblCall"},
    {W::MemberCall, "txtCall"},
    {W::NewCallCaption, "LblNew"},
    {W::NewCall, "TxtNew"},
    {W::NameCaption, "lblName"},
    {W::Name, "txtName"},
    {W::BirthdayCaption, "lblBD"},
    {W::Birthday, "txtBDay"},
    {W::StatusCaption, "lblstatus1"},
    {W::Status, "txtStatus"},
    {W::CityCaption, "lblCS"},
    {W::City, "txtCS"},
}};

// The table is indexed by the control, so it lists them in the enumeration's order.
constexpr bool inEnumerationOrder() {
    // Stops at the first row whose control differs from its index.
    for (std::size_t i = 0; i < kControlNames.size(); ++i)
        if (kControlNames[i].first != static_cast<WindowControl>(i))
            return false;
    return true;
}
// Turns a missing or misordered row into a compile error, which is what lets controlName() index
// the table without searching.
static_assert(inEnumerationOrder());

// Built at compile time in static storage, so the spans returned below stay valid for the whole
// run.
constexpr std::array<WindowControl, kWindowControlCount> kEveryControl = [] {
    std::array<WindowControl, kWindowControlCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<WindowControl>(i);
    return all;
}();
// MemberPanel comes right after InfoText, so this index is also the count of controls made with
// the window.
constexpr auto kMemberPanelFirst = static_cast<std::size_t>(WindowControl::MemberPanel);

} // namespace

const char* controlName(WindowControl control) {
    // Direct index with no bounds check; every enumerator is in range because the table holds
    // kWindowControlCount rows.
    return kControlNames[static_cast<std::size_t>(control)].second;
}

// Linear search with an exact, case-sensitive comparison of contents: "label3" finds nothing,
// "Label3" finds CallCaption.
std::optional<WindowControl> controlNamed(std::string_view name) {
    const auto found = std::find_if(kControlNames.begin(), kControlNames.end(),
                                    [name](const auto& entry) { return entry.second == name; });
    if (found == kControlNames.end())
        return std::nullopt;
    return found->first;
}

std::span<const WindowControl> madeWithTheWindow() {
    // Window through InfoText.
    return std::span(kEveryControl).first(kMemberPanelFirst);
}

std::span<const WindowControl> madeWithTheMemberPanel() {
    // MemberPanel through City.
    return std::span(kEveryControl).subspan(kMemberPanelFirst);
}

void WindowControls::add(WindowControl control, QWidget* widget) {
    // A second add for the same control replaces the first. QPointer becomes null when its widget
    // is destroyed, so a destroyed widget reads as never entered.
    m_widgets[index(control)] = widget;
}

// Checks only `expected`, in its order, and each message starts with the control's name.
QStringList WindowControls::faults(std::span<const WindowControl> expected) const {
    QStringList out;
    for (const WindowControl control : expected) {
        const QString name = QLatin1String(controlName(control));
        const QWidget* widget = (*this)[control];
        if (!widget)
            out.append(name + QStringLiteral(" was never entered"));
        else if (widget->objectName() != name)
            out.append(name + QStringLiteral(" is a widget named ") + widget->objectName());
    }
    return out;
}

} // namespace corvalen::appearance
