#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <span>
#include <string_view>

namespace corvalen::appearance {

// The main window's controls that its appearance and its layout reach, by what each is. Each one's
// widget keeps the system's control name (controlName) as its object name. The member panel's
// controls come last: they are made when a command first opens the panel.
enum class WindowControl {
    Window, // frmMain

    CheckInFrame,       // Fra1
    CallCaption,        // Label3
    CallBox,            // TxtChkin
    StatusLine,         // lblStatus
    IdentificationTime, // lblIDTime

    FiguresFrame,      // fraFormData
    NetControlCaption, // Label4
    NetControl,        // lblNetCtl
    ChangeNetControl,  // CmdChange
    NetManagerCaption, // Label2
    NetManager,        // lblNetMgr
    CheckInsCaption,   // Label5
    CheckInCount,      // lblChkins
    TrafficCaption,    // Label1
    TrafficCount,      // lblTraffic
    EndOfNet,          // cmdExit
    StationPicture,    // Image1

    StationsFrame,  // FraStations
    CheckInList,    // lst1
    SearchFrame,    // FraSearch
    UnknownCaption, // LblNF1
    SuggestCaption, // lblSG
    UnknownList,    // lstNF
    SuggestionList, // lstSG
    ClearSearch,    // cmdHide

    MemberCountPanel,   // fraMembers
    MemberCount,        // lblMembers
    MemberCountCaption, // Label6
    BirthdaysFrame,     // FraBday
    BirthdayList,       // lst2
    DeletedFrame,       // fraDeletedStations
    DeletedList,        // lstDS

    InfoFrame,          // fraInfo
    PreambleOption,     // optPreamble
    InstructionsOption, // optInstructions
    InfoText,           // rtfInfo

    MemberPanel,       // fraAdd
    ModeCaption,       // lblMode
    MemberCallCaption, // lblCall
    MemberCall,        // txtCall
    NewCallCaption,    // LblNew
    NewCall,           // TxtNew
    NameCaption,       // lblName
    Name,              // txtName
    BirthdayCaption,   // lblBD
    Birthday,          // txtBDay
    StatusCaption,     // lblstatus1
    Status,            // txtStatus
    CityCaption,       // lblCS
    City,              // txtCS
};
inline constexpr std::size_t kWindowControlCount = static_cast<std::size_t>(WindowControl::City) + 1;

// The system's name of the control: its widget's object name.
const char* controlName(WindowControl control);
// The control of that name; none when the window has no such control.
std::optional<WindowControl> controlNamed(std::string_view name);

// The controls made with the window, and those made with the member panel.
std::span<const WindowControl> madeWithTheWindow();
std::span<const WindowControl> madeWithTheMemberPanel();

// Each of the main window's controls, entered once as it is made. The appliers and the window's
// surface take the controls from here, so a control that was never entered or carries another
// name shows in faults() rather than going without its look or its place.
class WindowControls {
public:
    void add(WindowControl control, QWidget* widget);
    // Null until the control is made.
    QWidget* operator[](WindowControl control) const { return m_widgets[index(control)]; }

    // Among `expected`: each control never entered, and each whose widget is named otherwise
    // than its control. Empty when all are there under their own names.
    QStringList faults(std::span<const WindowControl> expected) const;

private:
    static std::size_t index(WindowControl control) { return static_cast<std::size_t>(control); }

    std::array<QPointer<QWidget>, kWindowControlCount> m_widgets;
};

} // namespace corvalen::appearance
