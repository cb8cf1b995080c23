#pragma once

#include "workspace/share_setup.h"

#include <QDialog>

class QLineEdit;

namespace corvalen::app {

// File > Share Net: the "Share" settings, and whether to join the shared net with them or leave
// it. The dialog only shows and gathers them; the window stores them and joins.
class ShareNetDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Cancel, Join, Leave };

    ShareNetDialog(const ShareSettings& values, bool sharing, QWidget* parent = nullptr);

    ShareSettings values() const;
    Choice choice() const { return m_choice; }

private:
    QLineEdit* m_url = nullptr;      // txtShareURL
    QLineEdit* m_net = nullptr;      // txtShareNet
    QLineEdit* m_position = nullptr; // txtSharePosition
    QLineEdit* m_user = nullptr;     // txtShareUser
    QLineEdit* m_password = nullptr; // txtSharePassword
    QLineEdit* m_caFile = nullptr;   // txtShareCAFile
    Choice m_choice = Choice::Cancel;
};

} // namespace corvalen::app
