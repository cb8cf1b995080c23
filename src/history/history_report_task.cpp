#include "history_report_task.h"

#include <memory>
#include <QThread>

namespace corvalen::history {

HistoryReportTask::HistoryReportTask(QString databasePath, QDate from, QDate to, QObject* parent)
    : QObject(parent), m_path(std::move(databasePath)), m_from(from), m_to(to) {}

void HistoryReportTask::start() {
    using Report = platform::Expected<HistoryReport>;
    auto result = std::make_shared<Report>(Report::failure(QStringLiteral("HISTORY NOT READ")));
    QThread* reader = QThread::create([path = m_path, from = m_from, to = m_to, result] {
        auto opened = HistoryDatabase::openForReading(path);
        *result = opened ? readHistoryReport(**opened, from, to) : Report::failure(opened.error());
    });
    // Delivered on this object's thread when the reader is done; dropped when this object is gone.
    connect(reader, &QThread::finished, this, [this, result] { emit finished(*result); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}

} // namespace corvalen::history
