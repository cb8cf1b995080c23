#pragma once

#include "app/workspace/net_workspace.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QStringList>

class QWidget;

namespace corvalen::history {
class History;
class HistoryModuleLoader;
class ImportRun;
class KeepRun;
struct KeepOutcome;
} // namespace corvalen::history

namespace corvalen::app {

struct HistoryServices {
    platform::Folders folders;
    platform::SettingsStore& settings; // the net's name, frequency, band and mode for ADIF exports
    const platform::Clock& clock;
    platform::Prompts& prompts; // a net not kept at the end; the History window's dialogs
};

// The workspace's nets in the history: the net is kept at its end and whenever its session is
// saved, never on a check-in, so the history costs a check-in nothing; File > Import Sessions
// brings in past nets. The history's code is loaded and its database opened at the first use.
// What the operator is to read goes out through `notice`.
class HistoryService : public QObject {
    Q_OBJECT
public:
    HistoryService(NetWorkspace& workspace, HistoryServices services, QObject* parent = nullptr);
    ~HistoryService() override;

    // Where the history module is looked for, before its first use; beside the program and where
    // an installation puts it unless set.
    void setModuleFiles(const QStringList& files);

    // The history opened, now or before; false when it cannot be (the reason is in the log).
    bool open();

    // Keeps the workspace's net in the history; `then` runs once it is kept, set aside or not to
    // be kept. With `then` this is the end of the net: a net not kept is told in a message, as
    // the window closes next and its status line would not be seen.
    void keepNet(std::function<void()> then = {});

    // Every session file of `folder` into the history; false (nothing started) when the history
    // cannot be opened. One import at a time: false while one runs.
    bool importSessions(const QString& folder);
    bool importing() const { return m_import != nullptr; }
    // Stops the import; `importFinished` still comes.
    void cancelImport();

    // Reports > History, not yet shown; null when the history cannot be opened. It must not
    // outlive this service.
    QWidget* makeWindow(QWidget* parent);

signals:
    // A line for the status line, starting with its line break.
    void notice(const QString& text);
    // The import has read `done` of `total` session files; `count` says so in words.
    void importProgress(int done, int total, const QString& count);
    // The import is over (its result was a notice); another may start from here.
    void importFinished();

private:
    void sayHowTheNetWasKept(const history::KeepOutcome& outcome, bool atTheEnd);

    NetWorkspace& m_ws;
    HistoryServices m_s;
    // The history's code, loaded at its first use.
    std::unique_ptr<history::HistoryModuleLoader> m_module;
    std::unique_ptr<history::History> m_history;  // opened at the first net it keeps
    std::unique_ptr<history::ImportRun> m_import; // File > Import Sessions while it runs
    std::unique_ptr<history::KeepRun> m_keep;     // a net's keeping while it waits for the history
    bool m_keepWaited = false;                    // the status line said the keeping waits
};

} // namespace corvalen::app
