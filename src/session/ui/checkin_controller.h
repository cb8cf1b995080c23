#pragma once

#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "session/running_net.h"
#include "stations/station_table.h"

#include <functional>
#include <QHash>
#include <QKeyEvent>
#include <QObject>
#include <QPalette>
#include <QTimer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace corvalen::session {

class PictureBox;
class StatusPresenter;
class TopAnchoredList;

// The main window's controls that check-in logging works on (object names as in the window).
struct CheckInWidgets {
    QLineEdit* callBox = nullptr;           // TxtChkin
    TopAnchoredList* stationList = nullptr; // lst1, a view of the check-in list model
    QLabel* trafficCount = nullptr;         // lblTraffic
    QListWidget* unknownList = nullptr;     // lstNF
    QListWidget* suggestionList = nullptr;  // lstSG
    QPushButton* clearButton = nullptr;     // cmdHide
    QGroupBox* searchFrame = nullptr;       // FraSearch
    PictureBox* picture = nullptr;          // Image1
    // Whether the member panel (fraAdd) is open: no picture is shown while it is.
    std::function<bool()> entryPanelOpen;
};

struct CheckInServices {
    RunningNet& net;
    const stations::StationTable& table;
    // The one entry that checks a call in (the net's, with its table, file and clock).
    std::function<CheckInOutcome(const QString& call)> checkIn;
    StatusPresenter& status;
    const platform::Folders& folders;
    platform::SoundPlayer& sound;
    platform::Prompts& prompts;
    std::function<bool()> autoInsertDisabled;  // "Disable Auto Call Insert"
    std::function<bool()> windowFlashDisabled; // "Disable Window Flash"
    int screenWidthPx = 1280;
};

// Drives the check-in controls: Enter in the call box, clicks on the lists, the traffic count,
// CLEAR, the station picture and the flash of the search results. The net's state is the
// RunningNet's; the controls only show it.
class CheckInController : public QObject {
    Q_OBJECT
public:
    CheckInController(const CheckInWidgets& widgets, CheckInServices services, QObject* parent = nullptr);

    // Checks a call in and shows what became of it: the one entry for the Enter key (with the
    // call box's text), a picked suggestion, a station just added.
    void checkIn(const QString& call);
    // Shows what became of a check-in made elsewhere (today's net control, the roster's choice).
    void showOutcome(const CheckInOutcome& out);
    // An unknown call in the UNKNOWN list, its suggestions in SUGGEST, the lists flashing. A call
    // another position logged comes here alone: without the sound or the status line of a typed
    // one (the operator did not type it).
    void listUnknownCall(const QString& call, const QStringList& suggestions);

    // Controls whose keys belong to the call box (the lists, the preamble panel's options and
    // text): letters, digits, Enter, Backspace and the traffic keys typed while one of them has the
    // focus go on in the call box, so a typed call is never lost; arrows, page keys and Tab still
    // move as they do. `whileTrue`, when given, says whether that holds now (the panel's text keeps
    // its keys while the operator edits it).
    void sendTypingToCallBox(QWidget* control, std::function<bool()> whileTrue = {});

    // One step of the search-results flash; ten steps of 125 ms, every other one highlighted.
    void flashStep();
    const QTimer& flashTimer() const { return m_flashTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPictureOfLine(const QModelIndex& index);
    void checkInSuggestion(QListWidgetItem* item);
    void clearSearchResults();
    void countTrafficClick(Qt::MouseButton button);
    // Keypad + and -: one message more or less. True when the key was one of them.
    bool countTrafficKey(const QKeyEvent* key);
    // Enter in the SUGGEST or UNKNOWN list acts as a click on its current line.
    bool actOnEnterInSearchList(QObject* watched, const QKeyEvent* key);
    void startSearchFlash();
    bool redirectKeyToCallBox(QObject* watched, QEvent* event);
    // Whether the keys of `watched`, one of the controls handed to sendTypingToCallBox, go to the
    // call box now.
    bool sendsTypingNow(QObject* watched) const;
    void showPicture(const QString& call);

    void onLogged(const CheckInOutcome& out, bool statusKept);
    void onUnknown(const CheckInOutcome& out);

    CheckInWidgets m_w;
    CheckInServices m_s;

    QHash<const QObject*, std::function<bool()>> m_sendsTyping;
    QTimer m_flashTimer;
    QPalette m_searchFramePalette;    // the frame's own colours, between flashes
    bool m_searchFrameFilled = false; // whether it paints its own background between flashes
    int m_flashSteps = 0;
};

} // namespace corvalen::session
