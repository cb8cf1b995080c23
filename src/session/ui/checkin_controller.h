#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "session/running_net.h"
#include "stations/station_file.h"
#include "stations/station_table.h"

#include <QObject>
#include <QPalette>
#include <QTimer>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace corvalen::session {

class PictureBox;
class StatusLine;
class TopAnchoredList;

// The main window's controls that check-in logging works on (object names as in the window).
struct CheckInWidgets {
    QLineEdit* callBox = nullptr;           // TxtChkin
    StatusLine* status = nullptr;           // lblStatus
    TopAnchoredList* stationList = nullptr; // lst1
    QLabel* checkInCount = nullptr;         // lblChkins
    QLabel* trafficCount = nullptr;         // lblTraffic
    QListWidget* unknownList = nullptr;     // lstNF
    QListWidget* suggestionList = nullptr;  // lstSG
    QPushButton* clearButton = nullptr;     // cmdHide
    QGroupBox* searchFrame = nullptr;       // FraSearch
    PictureBox* picture = nullptr;          // Image1
    QWidget* entryPanel = nullptr;          // fraAdd: no picture is shown while it is open
    // The identification blink hides the status line while it runs; none until it is built.
    const QTimer* identificationBlink = nullptr;
    QAction* disableAutoInsert = nullptr;
    QAction* disableWindowFlash = nullptr;
};

struct CheckInServices {
    RunningNet& net;
    stations::StationTable& table;
    const stations::StationFile& file;
    const platform::Clock& clock;
    const platform::Folders& folders;
    platform::SoundPlayer& sound;
    platform::Prompts& prompts;
    int screenWidthPx = 1280;
};

// Drives the check-in controls: Enter in the call box, clicks on the lists, the traffic count,
// CLEAR, the station picture and the flash of the search results. The net's state is the
// RunningNet's; the controls only show it.
class CheckInController : public QObject {
    Q_OBJECT
public:
    CheckInController(const CheckInWidgets& widgets, CheckInServices services, QObject* parent = nullptr);

    // Checks in the call in the call box (Enter); other windows call it after putting a call there.
    void checkInTypedCall();

    // A new net control takes over: the list starts afresh; `call`, when there is one, is its
    // first check-in.
    void startFreshList(const QString& call);

    // The member panel: while it is open, no station picture is shown.
    void setEntryPanel(QWidget* panel) { m_w.entryPanel = panel; }

    // Lists whose keys belong to the call box: typing while one of them has the focus goes on in
    // the call box, so a typed call is never lost.
    void sendTypingToCallBox(QListWidget* list);

    // One step of the search-results flash; ten steps of 125 ms, every other one highlighted.
    void flashStep();
    const QTimer& flashTimer() const { return m_flashTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPictureOfLine(QListWidgetItem* item);
    void checkInSuggestion(QListWidgetItem* item);
    void clearSearchResults();
    void countTrafficClick(Qt::MouseButton button);
    void startSearchFlash();
    bool redirectKeyToCallBox(QEvent* event);

    void setStatus(const QString& text);
    void showStatusUnlessBlinking();
    void showOrHideStatusForNotice();
    bool identificationBlinking() const;
    void showPicture(const QString& call);

    void onLogged(const CheckInOutcome& out);
    void onUnknown(const CheckInOutcome& out);

    CheckInWidgets m_w;
    CheckInServices m_s;

    QTimer m_flashTimer;
    QPalette m_searchFramePalette; // the frame's own colours, between flashes
    int m_flashSteps = 0;
};

} // namespace corvalen::session
