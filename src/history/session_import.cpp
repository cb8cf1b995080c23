#include "session_import.h"

#include <QDir>
#include <QTimer>

namespace corvalen::history {

namespace {
// How long one turn of the event loop may import before the window gets to paint again.
constexpr qint64 kTurnMs = 15;
} // namespace

SessionImportTask::SessionImportTask(HistoryDatabase& history, QString folder,
                                     std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), m_history(history), m_folder(std::move(folder)), m_deadline(deadline) {}

void SessionImportTask::start() {
    m_running.start();
    const QDir dir(m_folder);
    if (!dir.exists()) {
        QTimer::singleShot(0, this,
                           [this] { finish(QStringLiteral("NO SESSIONS FOLDER %1").arg(m_folder)); });
        return;
    }
    m_files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    m_result.files = static_cast<int>(m_files.size());
    QTimer::singleShot(0, this, &SessionImportTask::importSome);
}

void SessionImportTask::cancel() {
    finish(QStringLiteral("IMPORT CANCELLED"));
}

void SessionImportTask::importSome() {
    if (m_finished)
        return;
    QElapsedTimer turn;
    turn.start();
    while (m_next < m_files.size() && turn.elapsed() < kTurnMs) {
        importFile(m_files.at(m_next++));
        if (m_finished)
            return;
    }
    emit progress(m_next, static_cast<int>(m_files.size()));
    if (m_next >= m_files.size())
        return finish();
    if (std::chrono::milliseconds(m_running.elapsed()) > m_deadline)
        return finish(QStringLiteral("IMPORT STOPPED: IT TOOK LONGER THAN %1 S, %2 OF %3 FILES READ")
                          .arg(m_deadline.count() / 1000)
                          .arg(m_next)
                          .arg(m_files.size()));
    QTimer::singleShot(0, this, &SessionImportTask::importSome);
}

void SessionImportTask::importFile(const QString& name) {
    const platform::Expected<QByteArray> bytes = session::readSessionFileBytes(QDir(m_folder).filePath(name));
    if (!bytes) {
        m_result.damaged.append({name, bytes.error()});
        return;
    }
    const platform::Expected<NetRecord> net = netOfSessionFile(name, *bytes);
    if (!net) {
        m_result.damaged.append({name, net.error()}); // the caller logs or prints them
        return;
    }
    if (net->checkIns.empty()) {
        ++m_result.empty;
        return;
    }
    const platform::Expected<Recorded> recorded =
        m_history.record(*net, HistoryDatabase::WhenThere::KeepExisting);
    if (!recorded)
        return finish(recorded.error());
    ++(*recorded == Recorded::Kept ? m_result.alreadyThere : m_result.added);
}

void SessionImportTask::finish(QString failure) {
    if (m_finished)
        return;
    m_finished = true;
    m_result.failure = std::move(failure);
    emit finished(m_result);
}

} // namespace corvalen::history
