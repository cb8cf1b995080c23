#pragma once

#include "history_database.h"

#include <chrono>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

namespace corvalen::history {

// What an import of session files did.
struct ImportResult {
    struct Skipped {
        QString file; // the file's name
        QString reason;
    };
    int files = 0;        // session files found
    int added = 0;        // nets new to the history
    int alreadyThere = 0; // nets the history held already (left as they were)
    int empty = 0;        // files of a session without check-ins: no net to keep
    QList<Skipped> damaged;
    QString failure; // why the import stopped before its end (database, cancel, deadline); "" when it did not

    // Every file was read and every net is in the history.
    bool complete() const { return failure.isEmpty() && damaged.isEmpty(); }
};

// Reads every session file ("*.txt") of a folder into the history, a few files per turn of the
// event loop so the window keeps painting. Each net is its own transaction: a cancel, a deadline
// or a killed process leaves every net before it recorded and the database sound, and importing
// again adds only what is missing. `finished` comes exactly once.
class SessionImportTask : public QObject {
    Q_OBJECT
public:
    SessionImportTask(HistoryDatabase& history, QString folder,
                      std::chrono::milliseconds deadline = std::chrono::minutes(30),
                      QObject* parent = nullptr);

    void start();
    void cancel();

signals:
    void progress(int done, int total);
    void finished(const corvalen::history::ImportResult& result);

private:
    void importSome();
    void importFile(const QString& name);
    void finish(QString failure = {});

    HistoryDatabase& m_history;
    QString m_folder;
    std::chrono::milliseconds m_deadline;
    QElapsedTimer m_running;
    QStringList m_files;
    int m_next = 0;
    bool m_finished = false;
    ImportResult m_result;
};

} // namespace corvalen::history
