/*
 * Runs the history's command-line actions. An export opens the history for reading only and writes
 * a file. An import first opens the history normally, then drives a SessionImportTask through the
 * application's event loop, printing progress and totals. Each message goes to the given out or
 * err stream as one line, flushed at once. The status is 0 on success, 1 on a failure, and 2 for a
 * refused export target or an import that skipped damaged files.
 */
#include "command_run.h"

#include "history/history_exports.h"
#include "history/session_import.h"

#include <QCoreApplication>
#include <QDir>

namespace corvalen::history {

namespace {

// Flushing each line lets progress appear while the import is still running inside the event loop.
void say(std::FILE* stream, const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int importSessions(const QString& databasePath, const QString& folder, std::FILE* out, std::FILE* err) {
    SessionImportTask task(databasePath, QDir(folder).absolutePath());
    // Stays 1 unless the finished handler sets it.
    int status = 1;
    // Progress prints only when the read fraction reaches a new tenth: with 5000 files, 1024 done
    // gives 10240 / 5000 = 2, so it prints and shownTenth becomes 2; 2048 done gives 4 and prints
    // again.
    int shownTenth = 0;
    QObject::connect(&task, &SessionImportTask::progress, [&](qint64 done, qint64 total) {
        if (total > 0 && done * 10 / total > shownTenth) {
            shownTenth = static_cast<int>(done * 10 / total);
            say(out, QStringLiteral("%1 of %2 session files read").arg(done).arg(total));
        }
    });
    QObject::connect(&task, &SessionImportTask::waiting, [&] {
        say(out, QStringLiteral("Another program is writing to the history: waiting up to %1 s for it.")
                     .arg(kHistoryLockWait.count() / 1000));
    });
    QObject::connect(&task, &SessionImportTask::finished, [&](const ImportResult& r) {
        for (const ImportResult::Skipped& skipped : r.damaged)
            say(err, QStringLiteral("%1: skipped: %2").arg(skipped.file, skipped.reason));
        say(out, QStringLiteral("%1 session files: %2 nets added, %3 already in the history, %4 without "
                                "check-ins, %5 damaged")
                     .arg(r.files)
                     .arg(r.added)
                     .arg(r.alreadyThere)
                     .arg(r.empty)
                     .arg(r.damaged.size()));
        if (!r.failure.isEmpty())
            say(err, r.failure);
        // A failure outranks skipped files: 1 on failure, 2 when only some files were damaged, 0
        // otherwise.
        status = !r.failure.isEmpty() ? 1 : r.damaged.isEmpty() ? 0 : 2;
        QCoreApplication::exit(status);
    });
    task.start();
    QCoreApplication::exec();
    return status;
}

// The export reads the history and writes nothing to it: a history the user may only read exports
// too. A target that is not a file is refused, like a wrong line (status 2), and left as it is.
int exportHistory(const QString& databasePath, const HistoryCommand& command, std::FILE* out,
                  std::FILE* err) {
    // The target is checked before the history is opened, so a refused target never touches the
    // database.
    if (const platform::Result target = checkExportTarget(command.exportFile, databasePath); !target) {
        say(err, target.error());
        return 2;
    }
    const auto opened = HistoryDatabase::openForReading(databasePath);
    if (!opened) {
        say(err, opened.error());
        return 1;
    }
    const platform::Expected<int> written = history::exportHistory(
        **opened, command.format, command.from, command.to, command.exportFile, command.about);
    if (!written) {
        say(err, written.error());
        return 1;
    }
    say(out, QStringLiteral("%1 check-ins written to %2").arg(*written).arg(command.exportFile));
    return 0;
}

} // namespace

int runHistoryCommand(const QString& databasePath, const HistoryCommand& command, std::FILE* out,
                      std::FILE* err) {
    // Export branches off first, so only the import path opens the history with
    // HistoryDatabase::open.
    if (command.action == HistoryCommand::Action::Export)
        return exportHistory(databasePath, command, out, err);
    // The opened handle is only checked, not used further: opening makes the history this build's
    // layout, which the import task needs before it writes through its own connection.
    auto opened = HistoryDatabase::open(databasePath);
    if (!opened) {
        say(err, opened.error());
        return 1;
    }
    return importSessions(databasePath, command.importFolder, out, err);
}

} // namespace corvalen::history
