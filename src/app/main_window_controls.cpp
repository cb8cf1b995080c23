// The controls of the main window and their places.
#include "main_window.h"
#include "session/ui/block_caret_style.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_line.h"
#include "session/ui/top_anchored_list.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::app {

namespace {

// Gives a control its name in the window and, for a control without a caption of its own, the
// name a screen reader says.
template <typename W> W* named(W* widget, const char* objectName, const char* spokenName = nullptr) {
    // findChild can locate the control by this name. The Latin-1 conversion leaves the plain ASCII
    // names used here unchanged.
    widget->setObjectName(QLatin1String(objectName));
    // Without a spoken name the widget keeps whatever accessible name it already has, so captioned
    // buttons are still announced by their text.
    if (spokenName)
        widget->setAccessibleName(QLatin1String(spokenName));
    return widget;
}

// The font is taken by value and the changed copy is returned, so nothing changes until the caller
// sets the result back. For example, sized(f, 28) gives a 28-point bold copy of f, and passing
// bold = false gives a plain one.
QFont sized(QFont f, int points, bool bold = true) {
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Every caption is a 10-point bold label. An object name is set only when one is passed, so
// captions that are never looked up by name stay unnamed.
QLabel* caption(const char* text, QWidget* parent, const char* objectName = nullptr) {
    auto* l = new QLabel(QLatin1String(text), parent);
    if (objectName)
        l->setObjectName(QLatin1String(objectName));
    l->setFont(sized(l->font(), 10));
    return l;
}

// A frame whose space stays taken while it is hidden or flashing.
void keepPlace(QWidget* widget) {
    // The policy is copied, changed and set back because QWidget has no setter for this single
    // flag. Without it, hiding the frame would let the column's layout hand its height to the
    // items below.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

void MainWindow::buildControls() {
    // w is a reference to m_w, so every control stored through it lands in the window's own
    // member.
    session::CheckInWidgets& w = m_w;
    // Each widget gets a parent when it is made, so Qt deletes the whole tree with the window.
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Three columns side by side. Their stretch factors of 36, 37 and 27, given below, share out
    // spare width. For example, 100 spare pixels give about 36, 37 and 27.
    auto* grid = new QHBoxLayout(central);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);

    // Left column: the call box with its status line, the net figures and the picture.
    auto* left = new QVBoxLayout;
    auto* fra1 = named(new QGroupBox(central), "Fra1");
    auto* fra1Layout = new QVBoxLayout(fra1);
    auto* callCaption = caption("CALL", fra1, "Label3");
    fra1Layout->addWidget(callCaption);
    w.callBox = named(new QLineEdit(fra1), "TxtChkin", "CALL");
    // With the call box as buddy, focus given through the caption goes straight to the box.
    callCaption->setBuddy(w.callBox);
    w.callBox->setFont(sized(w.callBox->font(), 28));
    auto* caret = new session::BlockCaretStyle;
    // setStyle does not take ownership of the style, so parenting it to the call box is what
    // deletes it with the box.
    caret->setParent(w.callBox);
    w.callBox->setStyle(caret);
    fra1Layout->addWidget(w.callBox);
    w.status = named(new session::StatusLine(fra1), "lblStatus", "Status");
    w.status->setFont(sized(w.status->font(), 18));
    // A floor of 64 pixels keeps the line from collapsing when the status text is empty or the
    // layout is tight.
    w.status->setMinimumHeight(64);
    fra1Layout->addWidget(w.status);
    left->addWidget(fra1);

    auto* fraFormData = named(new QGroupBox(QStringLiteral("NET INFO"), central), "fraFormData");
    auto* info = new QGridLayout(fraFormData);
    m_info.netControlHeading = caption("NET CONTROL", fraFormData, "Label4");
    info->addWidget(m_info.netControlHeading, 0, 0);
    m_info.netControl = named(new QLabel(fraFormData), "lblNetCtl", "Net control");
    // The net control label spans columns 1–2 and leaves column 3 for CHANGE. The manager row
    // spans 1–3 because it has no button.
    info->addWidget(m_info.netControl, 0, 1, 1, 2);
    m_info.change = named(new QPushButton(QStringLiteral("CHANGE"), fraFormData), "CmdChange");
    // With NoFocus a click does not take the keyboard focus, so typing carries on where it was.
    // The same holds for the 73 and CLEAR buttons.
    m_info.change->setFocusPolicy(Qt::NoFocus);
    info->addWidget(m_info.change, 0, 3);
    info->addWidget(caption("NET MANAGER", fraFormData), 1, 0);
    m_info.manager = named(new QLabel(fraFormData), "lblNetMgr", "Net manager");
    info->addWidget(m_info.manager, 1, 1, 1, 3);
    info->addWidget(caption("CHECK INS", fraFormData), 2, 0);
    // The check-in count starts at "0". The traffic count below starts with no text.
    w.checkInCount = named(new QLabel(QStringLiteral("0"), fraFormData), "lblChkins", "Check-in count");
    w.checkInCount->setFont(sized(w.checkInCount->font(), 20));
    info->addWidget(w.checkInCount, 2, 1);
    info->addWidget(caption("TRAFFIC", fraFormData), 2, 2);
    w.trafficCount = named(new QLabel(fraFormData), "lblTraffic", "Traffic count");
    w.trafficCount->setFont(sized(w.trafficCount->font(), 20));
    w.trafficCount->setToolTip(QStringLiteral("Left click: one more message. Right click: one less."));
    // The pointing cursor marks the label as something to click, as the tooltip describes.
    w.trafficCount->setCursor(Qt::PointingHandCursor);
    info->addWidget(w.trafficCount, 2, 3);
    left->addWidget(fraFormData);

    // The end of the net. It turns green while pressed, so the operator sees the press register.
    m_info.endOfNet = named(new QPushButton(QStringLiteral("73"), central), "cmdExit", "End of net");
    m_info.endOfNet->setFont(sized(m_info.endOfNet->font(), 16));
    m_info.endOfNet->setFocusPolicy(Qt::NoFocus);
    // The style sheet names only the pressed state, so the button keeps the platform look
    // otherwise.
    m_info.endOfNet->setStyleSheet(
        QStringLiteral("QPushButton:pressed { background-color: rgb(0, 255, 0); }"));
    left->addWidget(m_info.endOfNet);

    w.picture = named(new session::PictureBox(central), "Image1", "Station picture");
    w.picture->setMinimumSize(240, 240);
    // Starts hidden. Because of its stretch of 1, the picture takes the column's spare height once
    // it is shown, and never less than 240×240.
    w.picture->hide();
    left->addWidget(w.picture, 1);
    grid->addLayout(left, 36);

    // Middle: the stations in the net.
    auto* fraStations = named(new QGroupBox(QStringLiteral("STATIONS IN THE NET"), central), "FraStations");
    auto* stationsLayout = new QVBoxLayout(fraStations);
    w.stationList = named(new session::TopAnchoredList(fraStations), "lst1", "Stations in the net");
    w.stationList->setFont(sized(w.stationList->font(), 13));
    stationsLayout->addWidget(w.stationList);
    grid->addWidget(fraStations, 37);

    // Right column: search results, members, deleted stations.
    auto* right = new QVBoxLayout;
    w.searchFrame = named(new QGroupBox(QStringLiteral("SEARCH RESULTS"), central), "FraSearch");
    // The search frame keeps its room while hidden, so the member count and deleted stations below
    // it do not jump up.
    keepPlace(w.searchFrame);
    auto* search = new QGridLayout(w.searchFrame);
    search->addWidget(caption("UNKNOWN", w.searchFrame, "LblNF1"), 0, 0);
    search->addWidget(caption("SUGGEST", w.searchFrame, "lblSG"), 0, 1);
    w.unknownList = named(new QListWidget(w.searchFrame), "lstNF", "Unknown calls");
    w.suggestionList = named(new QListWidget(w.searchFrame), "lstSG", "Suggested calls");
    search->addWidget(w.unknownList, 1, 0);
    search->addWidget(w.suggestionList, 1, 1);
    w.clearButton = named(new QPushButton(QStringLiteral("CLEAR"), w.searchFrame), "cmdHide");
    w.clearButton->setFocusPolicy(Qt::NoFocus);
    search->addWidget(w.clearButton, 2, 0, 1, 2);
    // Stretch 3 against the deleted frame's 2 splits the right column's spare height 3:2. For
    // example, 100 spare pixels give 60 and 40.
    right->addWidget(w.searchFrame, 3);

    auto* members = new QHBoxLayout;
    m_info.members = named(new QLabel(QStringLiteral("0"), central), "lblMembers", "Total members");
    m_info.members->setFont(sized(m_info.members->font(), 14));
    members->addWidget(m_info.members);
    // The leading space parts the caption from the count. The stretch after it pushes both to the
    // left.
    members->addWidget(caption(" TOTAL MEMBERS", central));
    members->addStretch(1);
    right->addLayout(members);

    auto* fraDeleted = named(new QGroupBox(QStringLiteral("DELETED STATIONS"), central), "fraDS");
    auto* deletedLayout = new QVBoxLayout(fraDeleted);
    m_info.purged = named(new QListWidget(fraDeleted), "lstDS", "Deleted stations");
    deletedLayout->addWidget(m_info.purged);
    right->addWidget(fraDeleted, 2);
    grid->addLayout(right, 27);

    // optionAction reads the table that buildOptionsMenu fills, so the menus must be built before
    // the controls for these two to point at real actions.
    w.disableAutoInsert = optionAction(Option::DisableAutoInsert);
    w.disableWindowFlash = optionAction(Option::DisableWindowFlash);
}

} // namespace corvalen::app
