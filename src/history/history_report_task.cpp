/*
 * Runs readHistoryReport on a thread of its own, on a connection opened there, and hands the
 * result back to this task's thread. There end() finishes the task with the report or its failure.
 */
#include "history_report_task.h"

#include <memory>
#include <QThread>

namespace corvalen::history {

using Report = platform::Expected<HistoryReport>;

HistoryReportTask::HistoryReportTask(QString databasePath, QDate from, QDate to, QObject* parent)
    : Task(parent), m_path(std::move(databasePath)), m_from(from), m_to(to) {}

void HistoryReportTask::run() {
    // Shared by the reader and the finished handler, so it lives as long as either of them, even
    // after this task is gone.
    auto result = std::make_shared<Report>(Report::failure(QStringLiteral("HISTORY NOT READ")));
    // Members are copied into the lambda, so the thread never touches this object.
    QThread* reader = QThread::create([path = m_path, from = m_from, to = m_to, result] {
        auto opened = HistoryDatabase::openForReading(path);
        *result = opened ? readHistoryReport(**opened, from, to) : Report::failure(opened.error());
    });
    // Delivered on this object's thread when the reader is done; dropped when this object is gone.
    connect(reader, &QThread::finished, this, [this, result] { end(*result); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}

void HistoryReportTask::stop(const QString& reason) {
    end(Report::failure(reason));
}

void HistoryReportTask::end(Report report) {
    const QString failure = report.error();
    finishWith(&HistoryReportTask::finished, std::move(report), failure);
}

} // namespace corvalen::history

#include "moc_history_report_task.cpp"
