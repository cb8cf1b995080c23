#pragma once

#include <QDialog>

class QLineEdit;

namespace corvalen::app {

// The broker's password for a --share that names a user whose password is not kept: asked once at
// start, for this run only (File > Share Net keeps one). Opened without waiting; the caller reads
// password() when it has finished.
class SharePasswordDialog : public QDialog {
    Q_OBJECT
public:
    SharePasswordDialog(const QString& user, const QString& broker, QWidget* parent = nullptr);

    QString password() const;

private:
    QLineEdit* m_password = nullptr; // txtSharePassword
};

} // namespace corvalen::app
