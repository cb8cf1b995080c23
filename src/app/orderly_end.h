#pragma once

#include "online/database_upload.h"
#include "platform/folders.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/task.h"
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
// printer's font, the scratch folder, and the maintainer's upload of the station database. A task:
// the local steps run in start(); when no upload follows, the task has finished when start()
// returns (`finished` still comes, from the event loop); the upload runs as a task of its own with
// its progress window. A failure is told in a message box (the window is closing, so there is no
// status line to use).
class OrderlyEnd : public platform::Task {
    Q_OBJECT
public:
    explicit OrderlyEnd(OrderlyEndServices services, QObject* parent = nullptr);
    ~OrderlyEnd() override;

protected:
    void run() override;
    // Stops the upload under way (it stays pending for the next exit).
    void stop(const QString& reason) override;

private:
    void runLocalSteps();
    bool startUploadIfMaintainer(); // false when there is nothing to wait for
    bool startUpload();             // false when there is nothing to upload
    void tell(const QString& title, const QString& text);
    void end() { finish({}); }

    OrderlyEndServices m_s;
    std::unique_ptr<UpdateWindow> m_progress;
    std::unique_ptr<online::DatabaseUploadTask> m_upload;
};

// The database maintainer (the roster's Sunday post) runs this program.
bool isMaintainer(const platform::SettingsStore& settings);

} // namespace corvalen::app
