#pragma once

#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "settings/passwords.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvalen::lookup {

// frmQRZ, "QRZ LOGIN": the login of the callsign service and the service it belongs to. OK stays
// off until a password was typed and the box left; "DO NOT ASK AGAIN" is stored as it is clicked.
// The password goes to the desktop's secret store (else the settings file); that it could not be
// kept is told when the store has answered, after the window has closed.
class QrzLoginWindow : public QDialog {
    Q_OBJECT
public:
    QrzLoginWindow(platform::SettingsStore& settings, settings::Passwords& passwords,
                   platform::Prompts& prompts, QWidget* parent = nullptr);

    // From "Change QRZ Login": "DO NOT ASK AGAIN" enabled again and unticked, which is stored.
    void offerAgain();

    QLineEdit* userId = nullptr;     // txtUserID
    QLineEdit* password = nullptr;   // txtQrzPassWrd
    QComboBox* service = nullptr;    // cboService
    QCheckBox* noShow = nullptr;     // chkNoShow
    QPushButton* ok = nullptr;       // cmdOK
    QPushButton* cancel = nullptr;   // cmdCancel
    QPlainTextEdit* title = nullptr; // TxtTitle
    QLabel* credit = nullptr;        // Label1

    static QString explanation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void accept() override;
    void store(platform::Result result);

    platform::SettingsStore& m_settings;
    settings::Passwords& m_passwords;
    platform::Prompts& m_prompts;
    bool m_storeFailed = false;
};

} // namespace corvalen::lookup
