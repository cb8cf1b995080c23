#include "history_command.h"

#include "history/history_exports.h"
#include "history/session_import.h"
#include "program_values.h"
#include "settings/catalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace corvalen::app {

namespace {

void say(std::FILE* stream, const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int importSessions(history::HistoryDatabase& db, const QString& folder, std::FILE* out, std::FILE* err) {
    history::SessionImportTask task(db, QDir(folder).absolutePath());
    int status = 1;
    int shownTenth = 0;
    QObject::connect(&task, &history::SessionImportTask::progress, [&](int done, int total) {
        if (total > 0 && done * 10 / total > shownTenth) {
            shownTenth = done * 10 / total;
            say(out, QStringLiteral("%1 of %2 session files read").arg(done).arg(total));
        }
    });
    QObject::connect(&task, &history::SessionImportTask::finished, [&](const history::ImportResult& r) {
        for (const history::ImportResult::Skipped& skipped : r.damaged)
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
        status = !r.failure.isEmpty() ? 1 : r.damaged.isEmpty() ? 0 : 2;
        QCoreApplication::exit(status);
    });
    task.start();
    QCoreApplication::exec();
    return status;
}

int exportHistory(const history::HistoryDatabase& db, const CommandLine& line,
                  const platform::SettingsStore& settings, std::FILE* out, std::FILE* err) {
    const history::AdifNet about{settings::read(settings, settings::kNetName),
                                 settings::read(settings, settings::kNetFrequency),
                                 settings::read(settings, settings::kNetBand),
                                 settings::read(settings, settings::kNetMode),
                                 QDateTime::currentDateTimeUtc(),
                                 QLatin1String(kProgramVersion)};
    const auto format = line.exportFormat == CommandLine::ExportFormat::Csv ? history::ExportFormat::Csv
                                                                            : history::ExportFormat::Adif;
    const platform::Expected<int> written =
        history::exportHistory(db, format, line.from, line.to, line.exportFile, about);
    if (!written) {
        say(err, written.error());
        return 1;
    }
    say(out, QStringLiteral("%1 check-ins written to %2").arg(*written).arg(line.exportFile));
    return 0;
}

} // namespace

int runHistoryCommand(const CommandLine& line, const platform::Folders& folders,
                      const platform::SettingsStore& settings, std::FILE* out, std::FILE* err) {
    if (folders.dataFolder.isEmpty() || !QDir().mkpath(folders.dataFolder)) {
        say(err, QStringLiteral("No data folder for the history database (%1).").arg(folders.dataFolder));
        return 1;
    }
    auto opened = history::HistoryDatabase::open(history::historyDatabasePath(folders.dataFolder));
    if (!opened) {
        say(err, opened.error());
        return 1;
    }
    history::HistoryDatabase& db = **opened;
    if (line.action == CommandLine::Action::ImportSessions)
        return importSessions(db, line.importFolder, out, err);
    return exportHistory(db, line, settings, out, err);
}

} // namespace corvalen::app
