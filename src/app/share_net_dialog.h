#pragma once

#include "workspace/share_setup.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace corvalen::app {

// File > Share Net: the "Share" settings, and whether to join the shared net with them or leave
// it. The dialog only shows and gathers them; the window stores them and joins. Below them, the
// address of the page the members follow the net on and its QR code, to show or print for them,
// as the settings typed make it.
class ShareNetDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Cancel, Join, Leave };

    ShareNetDialog(const ShareSettings& values, bool sharing, QWidget* parent = nullptr);

    ShareSettings values() const;
    Choice choice() const { return m_choice; }
    // The page's address as the fields make it; "" when they make none.
    QString pageAddress() const { return m_pageAddress; }

private:
    QLineEdit* m_url = nullptr;      // txtShareURL
    QLineEdit* m_net = nullptr;      // txtShareNet
    QLineEdit* m_position = nullptr; // txtSharePosition
    QLineEdit* m_user = nullptr;     // txtShareUser
    QLineEdit* m_password = nullptr; // txtSharePassword
    QLineEdit* m_caFile = nullptr;   // txtShareCAFile
    QLineEdit* m_pageUrl = nullptr;  // txtSharePageURL
    QLabel* m_page = nullptr;        // lblSharePage: the page's address for this net
    QLabel* m_qr = nullptr;          // lblShareQR: its QR code
    QString m_pageAddress;

    void showPage();
    Choice m_choice = Choice::Cancel;
};

} // namespace corvalen::app
