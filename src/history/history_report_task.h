#pragma once

#include "history_report.h"

#include <QObject>
#include <QString>

namespace corvalen::history {

// Reads a period's report off the window thread, on a connection of its own to the database file
// (one connection serves one thread). `finished` comes once, on the thread that started it. A task
// deleted before then says nothing; its thread ends by itself.
class HistoryReportTask : public QObject {
    Q_OBJECT
public:
    HistoryReportTask(QString databasePath, QDate from, QDate to, QObject* parent = nullptr);
    void start();

signals:
    void finished(const corvalen::platform::Expected<corvalen::history::HistoryReport>& report);

private:
    QString m_path;
    QDate m_from;
    QDate m_to;
};

} // namespace corvalen::history
