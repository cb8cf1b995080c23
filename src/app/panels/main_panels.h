#pragma once

#include "app/workspace/net_workspace.h"
#include "common/spoken_names.h"
#include "net_figures_panel.h"

#include <QGroupBox>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvalen::session {
class PictureBox;
class StatusLine;
class TopAnchoredList;
} // namespace corvalen::session

namespace corvalen::app {

// Fra1: the call box, and under it the status line with "ID TIME" in the same cell.
class CheckInPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit CheckInPanel(QWidget* parent = nullptr);

    QLabel* callCaption = nullptr;         // Label3
    QLineEdit* callBox = nullptr;          // TxtChkin
    session::StatusLine* status = nullptr; // lblStatus
    QLabel* identification = nullptr;      // lblIDTime, blinking in the status line's place

    // The block caret of the call box, while it has the focus.
    static constexpr int kCallCaretHeightPx = 95;
};

// FraSearch, "SEARCH RESULTS": unknown calls and suggested calls, and CLEAR.
class SearchPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent = nullptr);

    QLabel* unknownCaption = nullptr;     // LblNF1
    QLabel* suggestionsCaption = nullptr; // lblSG
    QListWidget* unknown = nullptr;       // lstNF
    QListWidget* suggestions = nullptr;   // lstSG
    QPushButton* clear = nullptr;         // cmdHide
};

// The right column's foot: the member count (this widget, fraMembers), and today's birthdays and
// the deleted stations in frames of their own, children of the same parent.
class MembersPanel : public QWidget {
    Q_OBJECT
public:
    explicit MembersPanel(QWidget* parent = nullptr);

    void showMembers(int members);

    QLabel* members = nullptr;          // lblMembers
    QLabel* membersCaption = nullptr;   // Label6
    QListWidget* birthdays = nullptr;   // lst2
    QListWidget* purged = nullptr;      // lstDS
    QGroupBox* birthdayFrame = nullptr; // FraBday
    QGroupBox* deletedFrame = nullptr;  // fraDeletedStations
};

// FraStations: the check-in list.
class StationsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit StationsPanel(QWidget* parent = nullptr);

    session::TopAnchoredList* list = nullptr; // lst1
};

using common::named;

// A control whose space stays taken while it is hidden or flashing.
void keepPlaceWhenHidden(QWidget* widget);

} // namespace corvalen::app
