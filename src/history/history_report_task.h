#pragma once

#include "history_report.h"
#include "platform/task.h"

#include <QString>

namespace corvalen::history {

// Reads a period's report off the window thread, on a connection of its own to the database file
// (one connection serves one thread). A task: `finished` comes once, on the thread that started
// it; a cancel finishes it at once with the reason and drops the report read later. A task deleted
// before then says nothing; its thread ends by itself.
class HistoryReportTask : public platform::Task {
    Q_OBJECT
public:
    HistoryReportTask(QString databasePath, QDate from, QDate to, QObject* parent = nullptr);

signals:
    void finished(const corvalen::platform::Expected<corvalen::history::HistoryReport>& report);

protected:
    void run() override;
    void stop(const QString& reason) override;

private:
    void end(platform::Expected<HistoryReport> report);

    QString m_path;
    QDate m_from;
    QDate m_to;
};

} // namespace corvalen::history
