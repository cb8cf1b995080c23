#include "net_keeping.h"

#include "history_sql.h"
#include "unkept_nets.h"

#include <QFile>
#include <QTimer>

namespace corvalen::history {

NetKeepTask::NetKeepTask(QString databasePath, NetRecord net, std::chrono::milliseconds lockWait,
                         QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)), m_net(std::move(net)), m_lockWait(lockWait) {}

NetKeepTask::~NetKeepTask() {
    if (m_finished)
        return;
    m_writer.reset();
    // Nobody is left to hear of it (the program is closing, or a later keeping of the net took
    // over): the net waits beside the history for the next keeping, and a failure here leaves
    // only the session file, as before the history existed.
    if (const platform::Result setAsideNow = setAside(unkeptFolderOf(m_databasePath), m_net); !setAsideNow)
        qWarning("net not set aside for the history: %s", qPrintable(setAsideNow.error()));
}

void NetKeepTask::start() {
    auto writer = HistoryWriter::open(m_databasePath);
    if (!writer)
        return finish(setAsideBecause(writer.error()));
    m_writer = std::move(*writer);
    tryToKeep();
}

void NetKeepTask::tryToKeep() {
    if (m_finished)
        return;
    const platform::Expected<HistoryWriter::WriteLock> lock = m_writer->tryBegin();
    if (!lock)
        return finish(setAsideBecause(lock.error()));
    if (*lock == HistoryWriter::WriteLock::Taken)
        return finish(keepNow());
    if (!m_waiting.isValid()) {
        m_waiting.start();
        emit waiting();
    }
    if (std::chrono::milliseconds(m_waiting.elapsed()) >= m_lockWait)
        return finish(
            setAsideBecause(QStringLiteral("ANOTHER PROGRAM KEPT THE HISTORY LOCKED FOR MORE THAN %1 S")
                                .arg(m_lockWait.count() / 1000.0)));
    QTimer::singleShot(kLockRetryMs, this, &NetKeepTask::tryToKeep);
}

KeepOutcome NetKeepTask::keepNow() {
    QStringList unreadable;
    const std::vector<UnkeptNet> earlier = unkeptNets(unkeptFolderOf(m_databasePath), unreadable);
    const auto failed = [&](const QString& why) {
        m_writer->rollback();
        KeepOutcome outcome = setAsideBecause(why);
        outcome.unreadable = unreadable;
        return outcome;
    };
    // The nets set aside first: this one may be a later state of one of them.
    for (const UnkeptNet& e : earlier)
        if (const platform::Expected<Recorded> written =
                m_writer->write(e.net, HistoryDatabase::WhenThere::Replace);
            !written)
            return failed(written.error());
    if (const platform::Expected<Recorded> written =
            m_writer->write(m_net, HistoryDatabase::WhenThere::Replace);
        !written)
        return failed(written.error());
    if (const platform::Result committed = m_writer->commit(); !committed)
        return failed(committed.error());
    // A file that stays (removed by hand meanwhile, say) is only written again by the next keeping.
    for (const UnkeptNet& e : earlier)
        QFile::remove(e.file);
    KeepOutcome outcome;
    outcome.earlierKept = static_cast<int>(earlier.size());
    outcome.unreadable = unreadable;
    return outcome;
}

KeepOutcome NetKeepTask::setAsideBecause(const QString& why) const {
    KeepOutcome outcome;
    outcome.failure = why;
    if (const platform::Result setAsideNow = setAside(unkeptFolderOf(m_databasePath), m_net); setAsideNow)
        outcome.setAside = true;
    else
        outcome.failure += QStringLiteral("; IT COULD NOT BE SET ASIDE EITHER: ") + setAsideNow.error();
    return outcome;
}

void NetKeepTask::finish(KeepOutcome outcome) {
    if (m_finished)
        return;
    m_finished = true;
    m_writer.reset(); // the connection ends with the keeping
    emit finished(outcome);
}

} // namespace corvalen::history

#include "moc_net_keeping.cpp"
