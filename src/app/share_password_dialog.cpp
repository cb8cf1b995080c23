/*
 * Asks at start, without blocking, for the broker password of a user whose password is not kept,
 * then hands control back through a callback. askSharePasswordIfNotKept decides whether to ask and
 * shows a SharePasswordDialog. When the dialog finishes, it stores the answer in the run's
 * override and calls done from the event loop.
 */
#include "share_password_dialog.h"

#include "common/spoken_names.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalen::app {

using common::named;

SharePasswordDialog::SharePasswordDialog(const QString& user, const QString& broker, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSharePassword"));
    setWindowTitle(QStringLiteral("SHARE NET PASSWORD"));
    auto* text = new QLabel(QStringLiteral("THE PASSWORD OF %1 ON THE BROKER %2, FOR THIS RUN.\n"
                                           "FILE > SHARE NET... KEEPS IT, SO IT IS NOT ASKED AGAIN.")
                                .arg(user, broker),
                            this);
    text->setObjectName(QStringLiteral("lblSharePassword"));
    m_password = named(new QLineEdit(this), "txtSharePassword", "Password");
    m_password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_password);
    layout->addWidget(buttons);
    m_password->setFocus();
}

QString SharePasswordDialog::password() const {
    return m_password->text();
}

void askSharePasswordIfNotKept(const platform::SettingsStore& settings, const QString& keptPassword,
                               ShareOverride& run, std::function<void()> done) {
    const QString user = sharePasswordToAsk(settings, keptPassword, run);
    // An empty user means there is nothing to ask, and done then runs at once, inside this call.
    if (user.isEmpty())
        return done();
    // The dialog has no parent and deletes itself when closed. The handler captures `run` by
    // reference, which is why `run` must outlive the question.
    auto* dialog = new SharePasswordDialog(user, run.address->account.host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [&run, dialog, done = std::move(done)](int result) {
        // Cancel or closing the dialog leaves an empty password in `run`.
        run.password = result == QDialog::Accepted ? dialog->password() : QString();
        // The start goes on from the event loop, not inside the closing dialog's signal.
        QTimer::singleShot(0, done);
    });
    dialog->open();
}

} // namespace corvalen::app

#include "moc_share_password_dialog.cpp"
