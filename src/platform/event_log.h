#pragma once

#include "clock.h"

#include <QLoggingCategory>
#include <QString>

namespace corvalen::platform {

// The program's log: what went wrong where nobody saw it (a start-up step that failed, a refused
// download, a result dropped on purpose). Entries go to stderr and, once a file is opened, to that
// file too, so an operator can send it (a Windows program has no stderr). Code writes through Qt's
// logging (qCWarning with a category below); the log catches every message at warning level and up.
class EventLog {
public:
    // The file grows to at most this many bytes; then it becomes "<name>.1" (the one before is
    // dropped) and a new file starts.
    static constexpr qint64 kRotateBytes = 256 * 1024;

    // Installs the log as the process's message handler, writing to `file` (made when missing)
    // with times from `clock`. Only one log is installed at a time; its destructor takes it out.
    EventLog(QString file, const Clock& clock);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    const QString& file() const { return m_file; }

    // Writes one entry (used by the message handler; tests may call it directly).
    void write(QtMsgType type, const char* category, const QString& text);

private:
    void rotateIfFull();

    QString m_file;
    const Clock& m_clock;
    QtMessageHandler m_previous = nullptr;
};

// The file name of the log in the per-user data folder.
QString eventLogFile(const QString& dataFolder);

} // namespace corvalen::platform

// Categories of the log, one per part of the program.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcOnline)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcStations)
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
Q_DECLARE_LOGGING_CATEGORY(lcShare)
