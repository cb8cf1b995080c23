#pragma once

#include "app/startup/startup_sequence.h"

#include <QDialog>
#include <QSize>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen::app {

// frmUserName: asks a new operator for first name and callsign. In call-only mode the name already
// stored is shown and only the call is asked for.
class UserNameDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { NameAndCall, CallOnly };

    // `storedName` fills the name box in call-only mode.
    UserNameDialog(Mode mode, const QString& storedName, QSize screenPx, QWidget* parent = nullptr);

    // What is in the boxes, as typed.
    TypedIdentity typed() const;

private:
    void continueClicked(); // CmdExit

    Mode m_mode;
    QLineEdit* m_name = nullptr; // txtUser
    QLineEdit* m_call = nullptr; // TxtUserCall
};

// The real dialogs, shown modally and waited for. The window's close box (and Escape) counts as
// Continue with what is typed, but lets the dialog go without a name: the start then goes on
// without one and the next start asks again, so the operator is never trapped in the dialog.
class DialogIdentityPrompts final : public IdentityPrompts {
public:
    explicit DialogIdentityPrompts(QSize screenPx) : m_screenPx(screenPx) {}
    TypedIdentity askNameAndCall() override;
    QString askCall(const QString& storedName) override;

private:
    QSize m_screenPx;
};

} // namespace corvalen::app
