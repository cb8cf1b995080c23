#pragma once

#include "share/share_address.h"

#include <optional>
#include <QDate>
#include <QString>
#include <QStringList>

namespace corvalen::app {

// What the command line asks of Qtx.
struct CommandLine {
    enum class Action {
        Run,            // start the program
        PrintAndExit,   // print `text` (help or version) to standard output, exit 0
        Refuse,         // print `text` (the reason) to standard error, exit 2
        ImportSessions, // read the session files of `importFolder` into the history, no window
        Export,         // write the history's check-ins of [from, to] to `exportFile`, no window
    };
    enum class ExportFormat { Adif, Csv };
    Action action = Action::Run;
    QString text;
    QString serverOverride; // --server's value: the distribution server for this run; "" when not given
    QString importFolder;   // --import-sessions DIR
    ExportFormat exportFormat = ExportFormat::Adif;
    QDate from; // --from and --to of --export, both days included
    QDate to;
    QString exportFile;
    std::optional<share::ShareAddress> shareOverride; // --share: the shared net for this run
    QString positionOverride; // --position: this position's name for this run; "" when not given
};

// Reads the arguments, the program's name first. --help and --version win over everything else on
// the line, so they can be answered before the window system is opened (whose own options, such
// as -platform, are unknown here); read the line again once they are removed. The history's
// import and export are told apart here too, as they run without the window system.
CommandLine readCommandLine(const QStringList& arguments);

} // namespace corvalen::app
