/*
 * Builds and runs the modal login dialog for the callsign service. The constructor lays out the
 * explanation, the user, password and service boxes, the "DO NOT ASK AGAIN" box and the buttons,
 * then fills the user and service from the settings. An event filter on the password box turns OK
 * on once a password was typed and the box left, and decides whether the no-ask box may still be
 * changed. accept() writes the user, hands the password to the password store with a callback,
 * writes the service, and closes only when no settings write failed. Every settings write goes
 * through store(), which records a failure and tells the operator.
 */
#include "qrz_login_window.h"

#include "lookup/lookup_requests.h"
#include "settings/catalogue.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace corvalen::lookup {

namespace catalogue = settings;

// Two paragraphs joined by CR LF, shown read-only in the title box; the second asks the operator
// to tick the no-ask box before cancelling.
QString QrzLoginWindow::explanation() {
    return QStringLiteral(
               "This build changes the way the program will present the data retrived from QRZ. When you "
               "right clicked on a callsign"
               " in a previous build the program stopped running and it brought up the callsigns info on "
               "the QRZ page. In this version"
               " of the program when you right click on the unknown callsign the program will open the add "
               "new station window, retreve"
               " the stations info from QRZ and insert it into the appropriate fields of the new station "
               "window all without leaving the "
               "program. If you wish to use this feature, enter your QRZ Login info into the boxes below and "
               "press the tab key after the"
               " password to enable the OK button. Click CANCEL to skip the feature.") +
           QStringLiteral("\r\n") +
           QStringLiteral(
               "NOTICE IF YOU DO NOT WISH TO USE THIS FEATURE CHECK THE DO NOT ASK AGAIN BOX BEFORE "
               "YOU CLICK ON CANCEL. OTHERWISE THE"
               " PROGRAM WILL ASK EVERY TIME IT RUNS.");
}

QrzLoginWindow::QrzLoginWindow(platform::SettingsStore& settings, settings::Passwords& passwords,
                               platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_passwords(passwords), m_prompts(prompts) {
    setObjectName(QStringLiteral("frmQRZ"));
    setWindowTitle(QStringLiteral("QRZ LOGIN"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("QRZ LOGIN"), this);
    frame->setObjectName(QStringLiteral("fraQRZ"));

    title = new QPlainTextEdit(explanation(), frame);
    title->setObjectName(QStringLiteral("TxtTitle"));
    title->setAccessibleName(QStringLiteral("About the QRZ login"));
    title->setReadOnly(true);
    title->setFocusPolicy(Qt::NoFocus); // Tab goes from box to box; the text scrolls with the mouse
    title->setMinimumSize(460, 190);

    userId = new QLineEdit(frame);
    userId->setObjectName(QStringLiteral("txtUserID"));
    password = new QLineEdit(frame);
    password->setObjectName(QStringLiteral("txtQrzPassWrd"));
    password->setEchoMode(QLineEdit::Password);
    // The dialog watches the password box's events so that leaving it (FocusOut) can switch OK and
    // the no-ask box; see eventFilter.
    password->installEventFilter(this);
    service = new QComboBox(frame);
    service->setObjectName(QStringLiteral("cboService"));
    // The combo's entries are the service names, so the service is selected and later saved by its
    // text: setCurrentText below, currentText in accept.
    service->addItems({serviceName(Service::Qrz), serviceName(Service::HamQth)});

    auto* form = new QFormLayout;
    auto* userLabel = new QLabel(QStringLiteral("USER ID"), frame);
    userLabel->setBuddy(userId);
    auto* passwordLabel = new QLabel(QStringLiteral(" Password"), frame);
    passwordLabel->setBuddy(password);
    auto* serviceLabel = new QLabel(QStringLiteral("SERVICE"), frame);
    serviceLabel->setBuddy(service);
    form->addRow(userLabel, userId);
    form->addRow(passwordLabel, password);
    form->addRow(serviceLabel, service);

    noShow = new QCheckBox(QStringLiteral("DO NOT ASK AGAIN"), frame);
    noShow->setObjectName(QStringLiteral("chkNoShow"));
    // Ticked only when the stored setting, trimmed, reads exactly "1"; any other text leaves it
    // unticked.
    noShow->setChecked(catalogue::storedText(settings, catalogue::kQrzLoginNotOffered).trimmed() ==
                       QLatin1String("1"));

    ok = new QPushButton(QStringLiteral("OK"), frame);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // OK starts off and only eventFilter turns it on; as the default button it is also pressed by
    // Enter once enabled.
    ok->setEnabled(false);
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("CANCEL"), frame);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    credit = new QLabel(QStringLiteral("Callsign data courtesy of QRZ.com and HamQTH.com"), frame);
    credit->setObjectName(QStringLiteral("Label1"));
    credit->setStyleSheet(QStringLiteral("color: blue;"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(noShow);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(title);
    inside->addLayout(form);
    inside->addLayout(buttons);
    inside->addWidget(credit);
    auto* outside = new QVBoxLayout(this);
    outside->addWidget(frame);

    // The service and the user go with the login being changed; the password is typed again.
    userId->setText(StoredLogin{catalogue::read(settings, catalogue::kQrzId), {}}.user());
    // The stored text goes through serviceNamed and back through serviceName, so the combo is set
    // through the same names it was filled with.
    service->setCurrentText(serviceName(serviceNamed(catalogue::read(settings, catalogue::kLookupService))));

    // Written as each click comes, 1 for ticked and 0 for not, so the choice holds whether the
    // window then ends with OK or CANCEL.
    connect(noShow, &QCheckBox::clicked, this, [this](bool ticked) {
        if (noShow->isEnabled())
            store(catalogue::write(m_settings, catalogue::kQrzLoginNotOffered, ticked ? 1 : 0));
    });
    // accept is overridden and private; the button reaches it through this connection, and Enter
    // reaches it through the default button.
    connect(ok, &QPushButton::clicked, this, &QrzLoginWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &QrzLoginWindow::reject);
}

// Enables the box even after a typed password had disabled it, and writes 0 so the stored setting
// matches the unticked box.
void QrzLoginWindow::offerAgain() {
    noShow->setEnabled(true);
    noShow->setChecked(false);
    store(catalogue::write(m_settings, catalogue::kQrzLoginNotOffered, 0));
}

bool QrzLoginWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == password && event->type() == QEvent::FocusOut) {
        // A password typed means the service is wanted: OK on, "DO NOT ASK AGAIN" off. Left
        // empty, the operator is skipping it, which is when the explanation asks for that box:
        // it stays on, and the next Tab after SERVICE reaches it.
        const bool typed = !password->text().isEmpty();
        // OK is only ever switched on here: clearing the password afterwards leaves it on, and
        // accept then sends focus back to the empty password box.
        if (typed)
            ok->setEnabled(true);
        noShow->setEnabled(!typed);
    }
    // Every event is passed on, FocusOut included, so the box still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

void QrzLoginWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the dialog's own screen, after the base showEvent; without a screen the window
    // stays where it was placed.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Typing can start at once, in the first box still to be filled.
    (userId->text().isEmpty() ? userId : password)->setFocus();
}

// An empty user sends focus back and stores nothing. The user is then written even when the
// password is still empty, which sends focus to the password box and keeps the window open.
void QrzLoginWindow::accept() {
    if (userId->text().isEmpty()) {
        userId->setFocus();
        return;
    }
    // Cleared before this attempt's writes, so a failure from an earlier press of OK does not keep
    // the window open now.
    m_storeFailed = false;
    store(catalogue::write(m_settings, catalogue::kQrzId, storedIdOf(userId->text())));
    if (password->text().isEmpty()) {
        password->setFocus();
        return;
    }
    // The window is gone when the store answers; the prompts and the passwords stay for the run.
    platform::Prompts& prompts = m_prompts;
    // The callback captures the Prompts by reference instead of this, and a password that was not
    // kept never sets m_storeFailed, so it cannot hold the window open.
    m_passwords.keep(catalogue::kQrzPassword, storedPasswordOf(password->text()), &m_passwords,
                     [&prompts](const platform::Result& kept) {
                         if (!kept)
                             prompts.ask({QStringLiteral("PASSWORD NOT SAVED"), kept.error(),
                                          platform::Buttons::Ok, platform::Answer::Ok,
                                          platform::Icon::Critical});
                     });
    // Written after the password is handed over; if it fails, m_storeFailed keeps the window open.
    store(catalogue::write(m_settings, catalogue::kLookupService, service->currentText()));
    if (!m_storeFailed)
        QDialog::accept();
}

// Success returns silently; a failure sets m_storeFailed, which only accept reads, and shows a
// critical OK message, whoever the caller.
void QrzLoginWindow::store(platform::Result result) {
    if (result)
        return;
    m_storeFailed = true;
    m_prompts.ask({QStringLiteral("SETTINGS NOT SAVED"), result.error(), platform::Buttons::Ok,
                   platform::Answer::Ok, platform::Icon::Critical});
}

} // namespace corvalen::lookup

#include "moc_qrz_login_window.cpp"
