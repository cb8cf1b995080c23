#pragma once

#include "platform/settings_store.h"
#include "workspace/share_setup.h"

#include <functional>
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

// Where `run`'s --share names a user whose password is not kept: asks for it without waiting, puts
// the answer in `run` (Cancel: none) and then calls `done`; otherwise calls `done` at once. `run`
// must outlive the question.
void askSharePasswordIfNotKept(const platform::SettingsStore& settings, const QString& keptPassword,
                               ShareOverride& run, std::function<void()> done);

} // namespace corvalen::app
