#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "session/checkin_log.h"
#include "stations/station_file.h"
#include "stations/station_table.h"

#include <QObject>
#include <QTimer>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvalen::session {

class TopAnchoredList;

// The main window's controls that check-in logging works on (object names as in the window).
struct CheckInWidgets {
    QLineEdit* TxtChkin = nullptr;
    QLabel* lblStatus = nullptr;
    TopAnchoredList* lst1 = nullptr;
    QLabel* lblChkins = nullptr;
    QLabel* lblTraffic = nullptr;
    QListWidget* lstNF = nullptr;
    QListWidget* lstSG = nullptr;
    QPushButton* cmdHide = nullptr;
    QGroupBox* FraSearch = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblNetCtl = nullptr;
    QTimer* Timer1 = nullptr; // the identification blink; while it runs the status line stays hidden
    QAction* disableAutoInsert = nullptr;
    QAction* disableWindowFlash = nullptr;
    QAction* disableEnterKeyDing = nullptr;
};

struct CheckInServices {
    stations::StationTable& table;
    const stations::StationFile& file;
    const platform::Clock& clock;
    const platform::Folders& folders;
    platform::SoundPlayer& sound;
    platform::Prompts& prompts;
    int screenWidthPx = 1280;
};

// Drives the check-in controls: Enter in the check-in box, clicks on the lists, the traffic count,
// CLEAR, the station picture and the flash of the search results.
class CheckInController : public QObject {
    Q_OBJECT
public:
    CheckInController(const CheckInWidgets& widgets, CheckInServices services, QObject* parent = nullptr);

    // The Enter key in the check-in box; other windows call it after putting a call in the box.
    void txtChkin_KeyDown();

    CheckInLog& log() { return m_log; }
    int selectedLine() const { return m_selectedLine; }
    QTimer* flashTimer() { return &m_timer2; }

    // Today's net control call: the last six characters of the net control label.
    QString todayNetControlCall() const;

    // One step of the search-results flash (Timer2).
    void timer2_Timer();

    // Shows the status line unless the identification blink runs, hides it while it does.
    void checkTimer1Status();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lst1_Click(QListWidgetItem* item);
    void lstSG_Click(QListWidgetItem* item);
    void cmdHide_Click();
    void lblTraffic_MouseDown(Qt::MouseButton button);
    void startSearchFlash();

    void setStatus(const QString& text);
    void showStatusUnlessBlinking();
    void showPicture(const QString& call);

    void onLogged(const CheckInOutcome& out);
    void onUnknown(const CheckInOutcome& out);

    CheckInWidgets m_w;
    CheckInServices m_s;
    CheckInLog m_log;
    int m_selectedLine = 0;

    QTimer m_timer2; // the search-results flash
    bool m_flashPhase = false;
    int m_flashTicks = 0;
};

} // namespace corvalen::session
