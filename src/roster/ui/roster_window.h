#pragma once

#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/transfer.h"
#include "roster/roster.h"

#include <memory>
#include <QDate>
#include <QDialog>
#include <QUrl>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvalen::roster {

struct RosterWindowServices {
    platform::SettingsStore& settings;
    platform::Transfers& transfers;
    platform::SoundPlayer& sound;
    QUrl serverBaseUrl;     // the roster file is "files/ncdb.txt" below it
    QString transferFolder; // where the downloaded copy is kept
    QString dingSound;
    QDate today;
};

// What OK decided; the main window applies it to the running net.

// FrmNetCtl, " NET CONTROL/MANAGER": downloads the roster file each time it opens, stores it and
// shows it; the operator chooses the net control of this net and may change the net manager.
// Without the file (no server, an error page) it shows the stored roster and says "(OFFLINE)".
class RosterWindow : public QDialog {
    Q_OBJECT
public:
    RosterWindow(RosterWindowServices services, const RosterPost& manager, QWidget* parent = nullptr);
    ~RosterWindow() override;

    bool isOffline() const { return m_offline; }
    // The download has ended and the lists show a roster.
    bool isLoaded() const { return m_loaded; }

signals:
    void managerChanged(const corvalen::roster::RosterPost& manager);
    void netControlChosen(const corvalen::roster::NetControlChoice& choice);
    // A write to the settings store failed; the reason is for the operator.
    void storeFailed(const QString& reason);
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void startDownload();
    void showRoster(const Roster& roster);
    void choosePost(const RosterPost& post, int netControlLine);
    void checkDay();
    void enterNetControlName();
    void enterNetControlCall();
    void changeManager();
    void takeTheNet();
    void clearNetControl();

    RosterWindowServices m_s;
    std::unique_ptr<platform::Transfer> m_download;
    Roster m_roster;
    bool m_offline = false;
    bool m_loaded = false;
    int m_chosenLine = 0; // 1..7 when a line of the net control list was chosen

    QListWidget* m_netControls = nullptr; // lst1
    QListWidget* m_alternates = nullptr;  // lstAltNC
    QLineEdit* m_day = nullptr;           // txtDay
    QLineEdit* m_name = nullptr;          // TxtCtlName
    QLineEdit* m_call = nullptr;          // TxtCtlCall
    QLineEdit* m_managerName = nullptr;   // TxtMgrName
    QLineEdit* m_managerCall = nullptr;   // TxtMgrCall
    QPushButton* m_ok = nullptr;          // cmdOK
};

} // namespace corvalen::roster
