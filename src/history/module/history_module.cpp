// The history as a part of its own: Qt SQL, Qt Charts and what they pull in are loaded when the
// history is first used, not with the program. The program reaches it only through the
// interfaces of history_module.h.
#include "history/history_module.h"

#include "command_run.h"
#include "history/history_database.h"
#include "history/net_keeping.h"
#include "history/session_import.h"
#include "history/ui/history_window.h"

namespace corvalen::history {

namespace {

// The task lives in the module; the program hears of it through its callbacks.
class TaskImportRun final : public ImportRun {
public:
    TaskImportRun(const QString& databasePath, const QString& folder, std::chrono::milliseconds deadline,
                  ImportCallbacks callbacks)
        : m_task(new SessionImportTask(databasePath, folder, deadline)), m_callbacks(std::move(callbacks)) {
        QObject::connect(m_task, &SessionImportTask::progress, m_task, [this](qint64 done, qint64 total) {
            if (const auto progress = m_callbacks.progress)
                progress(static_cast<int>(done), static_cast<int>(total));
        });
        QObject::connect(m_task, &SessionImportTask::waiting, m_task, [this] {
            if (const auto waiting = m_callbacks.waiting)
                waiting();
        });
        QObject::connect(m_task, &SessionImportTask::finished, m_task, [this](const ImportResult& result) {
            // The program may destroy this run from the callback: nothing of it is used after.
            const auto finished = std::move(m_callbacks.finished);
            m_callbacks = {};
            if (finished)
                finished(result);
        });
        m_task->start();
    }

    ~TaskImportRun() override {
        QObject::disconnect(m_task, nullptr, nullptr, nullptr);
        m_task->cancel();
        // Later: the run may end inside the task's own signal.
        m_task->deleteLater();
    }

    void cancel() override { m_task->cancel(); }

private:
    SessionImportTask* m_task;
    ImportCallbacks m_callbacks;
};

// The keeping lives in the module; the program hears of it through its callbacks.
class TaskKeepRun final : public KeepRun {
public:
    explicit TaskKeepRun(NetKeepTask* task) : m_task(task) {}
    ~TaskKeepRun() override {
        QObject::disconnect(m_task, nullptr, nullptr, nullptr);
        if (m_task->isFinished())
            m_task->deleteLater(); // the run may end inside the task's own signal
        else
            delete m_task; // it sets its net aside now: the event loop may not turn again
    }

private:
    NetKeepTask* m_task;
};

class OpenedHistory final : public History {
public:
    OpenedHistory(std::unique_ptr<HistoryDatabase> db, QString path)
        : m_db(std::move(db)), m_path(std::move(path)) {}

    std::unique_ptr<KeepRun> keepNet(const NetRecord& net, KeepCallbacks callbacks) override {
        auto* task = new NetKeepTask(m_path, net);
        QObject::connect(task, &NetKeepTask::waiting, task, [waiting = callbacks.waiting] {
            if (waiting)
                waiting();
        });
        QObject::connect(task, &NetKeepTask::finished, task,
                         [finished = callbacks.finished](const KeepOutcome& o) {
                             // A copy: the program may destroy the run, and the connection with it, from
                             // here.
                             if (const auto tell = finished)
                                 tell(o);
                         });
        task->start();
        if (task->isFinished()) {
            delete task;
            return nullptr;
        }
        return std::make_unique<TaskKeepRun>(task);
    }

    std::unique_ptr<ImportRun> importSessions(const QString& folder, std::chrono::milliseconds deadline,
                                              ImportCallbacks callbacks) override {
        return std::make_unique<TaskImportRun>(m_path, folder, deadline, std::move(callbacks));
    }

    QWidget* makeWindow(const HistoryWindowRequest& request) override {
        return new ui::HistoryWindow(*m_db, m_path, request.today, *request.prompts, request.adif,
                                     request.parent);
    }

private:
    std::unique_ptr<HistoryDatabase> m_db;
    QString m_path;
};

} // namespace

class SqlHistoryModule final : public QObject, public HistoryModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CORVALEN_HISTORY_PART_IID)
    Q_INTERFACES(corvalen::history::HistoryModule)

public:
    platform::Expected<std::unique_ptr<History>> open(const QString& path) override {
        auto opened = HistoryDatabase::open(path);
        if (!opened)
            return platform::Expected<std::unique_ptr<History>>::failure(opened.error());
        return std::unique_ptr<History>(std::make_unique<OpenedHistory>(std::move(*opened), path));
    }

    int runCommand(const QString& databasePath, const HistoryCommand& command, std::FILE* out,
                   std::FILE* err) override {
        return runHistoryCommand(databasePath, command, out, err);
    }
};

} // namespace corvalen::history

#include "history_module.moc"
