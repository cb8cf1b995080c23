/*
 * Routes Qt's log messages into one log. Constructing an EventLog installs handleMessage as the
 * process message handler; under one mutex it passes warnings and worse to the installed log and
 * prints debug and info messages to stderr in Qt's own format. write stamps each entry with the
 * clock's time, a level word and the category, passes the text through withoutPasswords, prints it
 * to stderr and appends it to the file, rotating first once the file has reached kRotateBytes. The
 * destructor restores the previous handler only while this log is still the installed one.
 */
#include "event_log.h"

#include "password_mask.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

Q_LOGGING_CATEGORY(lcStartup, "qtx.startup")
Q_LOGGING_CATEGORY(lcOnline, "qtx.online")
Q_LOGGING_CATEGORY(lcSession, "qtx.session")
Q_LOGGING_CATEGORY(lcStations, "qtx.stations")
Q_LOGGING_CATEGORY(lcWindow, "qtx.window")
Q_LOGGING_CATEGORY(lcReport, "qtx.report")
Q_LOGGING_CATEGORY(lcShare, "qtx.share")

namespace corvalen::platform {

namespace {

// The installed log; messages may come from any thread (transfers run on their own).
EventLog* g_installed = nullptr;
// Guards g_installed and is held for the whole of each handled message, so entries from different
// threads do not interleave and the log cannot be taken out while it is writing.
QMutex g_lock;

const char* levelWord(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QMutexLocker hold(&g_lock);
    // Debug and info messages never reach the file, even with a log installed.
    if (g_installed != nullptr && type != QtDebugMsg && type != QtInfoMsg)
        g_installed->write(type, context.category, text);
    else {
        // Also the path for every message while no log is installed.
        std::fputs(qFormatLogMessage(type, context, text).toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace

QString eventLogFile(const QString& dataFolder) {
    // No separator is added: the data folder already ends in "/", so ".../Brenlow Software/" gives
    // ".../Brenlow Software/Qtx.log".
    return dataFolder + QStringLiteral("Qtx.log");
}

EventLog::EventLog(QString file, const Clock& clock) : m_file(std::move(file)), m_clock(clock) {
    QMutexLocker hold(&g_lock);
    g_installed = this;
    // If a second log is constructed, it becomes the installed one and its m_previous is
    // handleMessage itself.
    m_previous = qInstallMessageHandler(handleMessage);
}

EventLog::~EventLog() {
    QMutexLocker hold(&g_lock);
    // A log that a later one replaced leaves the handler alone.
    if (g_installed == this) {
        g_installed = nullptr;
        qInstallMessageHandler(m_previous);
    }
}

void EventLog::write(QtMsgType type, const char* category, const QString& text) {
    const QString line = m_clock.now().toString(Qt::ISODate) + QLatin1Char(' ') +
                         QLatin1String(levelWord(type)) + QLatin1Char(' ') +
                         QLatin1String(category ? category : "default") + QStringLiteral(": ") +
                         withoutPasswords(text) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    std::fputs(bytes.constData(), stderr);
    // An empty file name gives a log that writes to stderr only.
    if (m_file.isEmpty())
        return;
    rotateIfFull();
    // Made again for each entry, so a folder removed while the program runs comes back.
    QDir().mkpath(QFileInfo(m_file).path());
    QFile out(m_file);
    // A log that cannot be written has no one left to tell: stderr above has the entry.
    if (out.open(QIODevice::Append))
        out.write(bytes);
}

void EventLog::rotateIfFull() {
    // A missing file reads as size 0 and is never rotated; since the check comes before the
    // append, the file can pass kRotateBytes by one entry.
    if (QFileInfo(m_file).size() < kRotateBytes)
        return;
    const QString older = m_file + QStringLiteral(".1");
    QFile::remove(older);
    QFile::rename(m_file, older);
}

} // namespace corvalen::platform
