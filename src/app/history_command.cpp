/*
 * Runs the history's import or export without a window by handing it to a loadable history module.
 * runHistoryCommand makes sure the data folder exists, loads the module from files beside the
 * program, and passes it the database path and a HistoryCommand built from the command line and
 * the net's stored settings. The module's status is returned as it is; a failure before that gives
 * 1 with its message on `err`.
 */
#include "history_command.h"

#include "history/history_module_loader.h"
#include "program_values.h"
#include "settings/catalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace corvalen::app {

namespace {

// The newline is added and the stream flushed at once, so the message shows even when the process
// ends right after.
void say(std::FILE* stream, const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

history::HistoryCommand historyCommandOf(const CommandLine& line, const platform::SettingsStore& settings) {
    history::HistoryCommand command;
    // Any action other than ImportSessions becomes Export, so the line must hold one of those two.
    command.action = line.action == CommandLine::Action::ImportSessions
                         ? history::HistoryCommand::Action::ImportSessions
                         : history::HistoryCommand::Action::Export;
    command.importFolder = line.importFolder;
    command.format = line.exportFormat == CommandLine::ExportFormat::Csv ? history::ExportFormat::Csv
                                                                         : history::ExportFormat::Adif;
    command.from = line.from;
    command.to = line.to;
    command.exportFile = line.exportFile;
    // The net's name, frequency, band and mode from the settings, the current UTC time and the
    // program's version describe the net; they are read for either action.
    command.about = history::AdifNet{settings::read(settings, settings::kNetName),
                                     settings::read(settings, settings::kNetFrequency),
                                     settings::read(settings, settings::kNetBand),
                                     settings::read(settings, settings::kNetMode),
                                     QDateTime::currentDateTimeUtc(),
                                     QLatin1String(kProgramVersion)};
    return command;
}

} // namespace

int runHistoryCommand(const CommandLine& line, const platform::Folders& folders,
                      const platform::SettingsStore& settings, std::FILE* out, std::FILE* err) {
    // mkpath also returns true when the folder already exists, so only a folder that cannot be
    // made stops here.
    if (folders.dataFolder.isEmpty() || !QDir().mkpath(folders.dataFolder)) {
        say(err, QStringLiteral("No data folder for the history database (%1).").arg(folders.dataFolder));
        return 1;
    }
    history::HistoryModuleLoader loader(
        history::HistoryModuleLoader::filesFor(QCoreApplication::applicationDirPath()));
    // The module is loaded only now, from the candidate files; when none loads, its error text is
    // what the operator sees.
    const platform::Expected<history::HistoryModule*> module = loader.module();
    if (!module) {
        say(err, module.error());
        return 1;
    }
    return (*module)->runCommand(history::historyDatabasePath(folders.dataFolder),
                                 historyCommandOf(line, settings), out, err);
}

} // namespace corvalen::app
