#pragma once

#include "online/database_upload.h"
#include "platform/folders.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/transfer.h"
#include "settings/passwords.h"

#include <memory>
#include <QFont>
#include <QObject>
#include <QSize>
#include <QUrl>

namespace corvalen::app {

class UpdateWindow;

struct OrderlyEndServices {
    platform::SettingsStore& settings;
    settings::Passwords& passwords;
    platform::Prompts& prompts;
    platform::Printers& printers;
    platform::Transfers& transfers;
    const platform::Clock& clock;
    platform::Folders folders;
    QUrl serverBaseUrl;
    QSize screenPx;
    QFont printFont;
    bool databaseChanged = false; // the station file changed in this run
};

// The steps of the program's orderly end, after the net's own questions: the first-run mark, the
// printer's font, the scratch folder, and the maintainer's upload of the station database. The
// upload runs as a task with its progress window, and `finished` comes from the event loop once it
// is done. A failure is told in a message box (the window is closing, so there is no
// status line to use).
class OrderlyEnd : public QObject {
    Q_OBJECT
public:
    explicit OrderlyEnd(OrderlyEndServices services, QObject* parent = nullptr);
    ~OrderlyEnd() override;

    // Runs the steps; true when the upload is still under way and `finished` will follow, false
    // when everything is done already (no `finished` then).
    bool start();
    bool running() const { return m_started && !m_done; }

signals:
    void finished();

private:
    void runLocalSteps();
    bool startUploadIfMaintainer(); // false when there is nothing to wait for
    bool startUpload();             // false when there is nothing to upload
    void tell(const QString& title, const QString& text);
    void finish();

    OrderlyEndServices m_s;
    std::unique_ptr<UpdateWindow> m_progress;
    std::unique_ptr<online::DatabaseUploadTask> m_upload;
    bool m_started = false;
    bool m_done = false;
};

// The database maintainer (the roster's Sunday post) runs this program.
bool isMaintainer(const platform::SettingsStore& settings);

} // namespace corvalen::app
