#pragma once

#include "history_database.h"
#include "history_values.h"

#include <chrono>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

namespace corvalen::history {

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
