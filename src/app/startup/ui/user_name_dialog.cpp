/*
 * Builds the modal dialog that asks for a first name and callsign, and the DialogIdentityPrompts
 * that run it and hand back what was typed. In NameAndCall mode, Continue will not close the
 * dialog while the name is blank. In CallOnly mode, the stored name is shown read-only and focus
 * starts on the call. The prompts read the boxes however the dialog was closed, so a dialog
 * dismissed without Continue still returns its typed text.
 */
#include "user_name_dialog.h"

#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvalen::app {

namespace {

// Each entry box gets the same 12-point font, and `purpose` becomes its accessible name.
QLineEdit* entryBox(QWidget* parent, const char* name, const char* purpose) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QLatin1String(purpose));
    QFont f = box->font();
    f.setPointSize(12);
    box->setFont(f);
    return box;
}

} // namespace

UserNameDialog::UserNameDialog(Mode mode, const QString& storedName, QSize screenPx, QWidget* parent)
    : QDialog(parent), m_mode(mode) {
    setObjectName(QStringLiteral("frmUserName"));
    setWindowTitle(QStringLiteral("USER NAME AND CALLSIGN"));
    setModal(true);

    auto* prompt =
        new QLabel(QStringLiteral("PLEASE ENTER YOUR FIRST NAME AND CALLSIGN INTO THE BOXES BELOW"), this);
    prompt->setObjectName(QStringLiteral("lblUser"));
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignCenter);
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);

    m_name = entryBox(this, "txtUser", "Name");
    m_call = entryBox(this, "TxtUserCall", "Call");
    m_call->setMaxLength(6); // the station file's call field
    auto* nameLabel = new QLabel(QStringLiteral(" Name"), this);
    nameLabel->setBuddy(m_name);
    auto* callLabel = new QLabel(QStringLiteral("Call"), this);
    callLabel->setBuddy(m_call);
    auto* go = new QPushButton(QStringLiteral("Continue"), this);
    go->setObjectName(QStringLiteral("CmdExit"));
    go->setDefault(true);
    connect(go, &QPushButton::clicked, this, &UserNameDialog::continueClicked);

    auto* grid = new QGridLayout(this);
    grid->addWidget(prompt, 0, 0, 1, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(callLabel, 2, 0);
    grid->addWidget(m_call, 2, 1);
    grid->addWidget(go, 3, 0, 1, 2, Qt::AlignHCenter);
    setFixedWidth(380);

    if (mode == Mode::CallOnly) {
        m_name->setText(storedName);
        // Only the call is stored in this mode; a changed name would be lost without a word.
        m_name->setReadOnly(true);
        // In call-only mode, Tab runs from the call to Continue and then to the read-only name, so
        // the box to fill comes first.
        setTabOrder(m_call, go);
        setTabOrder(go, m_name);
        m_call->setFocus();
    } else {
        m_name->setFocus();
    }
    adjustSize();
    // Centres the dialog after adjustSize has fixed its height, clamped at 0 on a screen smaller
    // than the dialog.
    move(std::max(0, (screenPx.width() - width()) / 2), std::max(0, (screenPx.height() - height()) / 2));
}

TypedIdentity UserNameDialog::typed() const {
    return {m_name->text(), m_call->text()};
}

void UserNameDialog::continueClicked() {
    // A name of only spaces counts as empty. The call is never checked here, and in CallOnly mode
    // neither box is.
    if (m_mode == Mode::NameAndCall && m_name->text().trimmed().isEmpty())
        return;
    accept();
}

TypedIdentity DialogIdentityPrompts::askNameAndCall() {
    UserNameDialog dialog(UserNameDialog::Mode::NameAndCall, QString(), m_screenPx);
    // The result of exec() is not looked at: the boxes are read even when the dialog was closed
    // without Continue.
    dialog.exec();
    return dialog.typed();
}

QString DialogIdentityPrompts::askCall(const QString& storedName) {
    UserNameDialog dialog(UserNameDialog::Mode::CallOnly, storedName, m_screenPx);
    dialog.exec();
    // Only the call is returned, since the name box here just shows the stored name.
    return dialog.typed().call;
}

} // namespace corvalen::app

#include "moc_user_name_dialog.cpp"
