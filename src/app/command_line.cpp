/*
 * Turns the program's arguments into one CommandLine that says what this run does. readCommandLine
 * declares every option on a QCommandLineParser, parses without acting, then picks a single action
 * in a fixed order: help, version, a parse error, export, a stray --from or --to, a stray
 * positional argument, session import, and otherwise a normal run. The two helpers check the
 * export and the normal run's share options and fill the same CommandLine, switching its action to
 * Refuse with a reason when a value cannot be used. Every refusal's text ends with the hint to try
 * --help.
 */
#include "command_line.h"

#include "platform/password_mask.h"
#include "program_values.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace corvalen::app {

namespace {

// The format is matched without regard to case, so "ADIF" or "Csv" pass. Each check returns at the
// first refusal, so only the first problem is reported, and the caller adds the --help hint.
void readExport(const QCommandLineParser& parser, const QString& format, const QString& from,
                const QString& to, CommandLine& line) {
    const auto refuse = [&line](QString why) {
        line.action = CommandLine::Action::Refuse;
        line.text = std::move(why);
    };
    if (format.compare(QStringLiteral("adif"), Qt::CaseInsensitive) == 0)
        line.exportFormat = CommandLine::ExportFormat::Adif;
    else if (format.compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0)
        line.exportFormat = CommandLine::ExportFormat::Csv;
    else
        return refuse(QStringLiteral("--export takes adif or csv, not \"%1\".").arg(format));
    // Qt::ISODate reads yyyy-mm-dd; an empty or malformed value gives an invalid date, so a
    // missing --from or --to also ends in the next refusal.
    line.from = QDate::fromString(from, Qt::ISODate);
    line.to = QDate::fromString(to, Qt::ISODate);
    if (!line.from.isValid() || !line.to.isValid())
        return refuse(QStringLiteral("--export needs --from and --to as yyyy-mm-dd dates."));
    // Equal dates pass: --from 2026-03-05 --to 2026-03-05 exports that one day, as both ends are
    // included.
    if (line.to < line.from)
        return refuse(QStringLiteral("--to (%1) is before --from (%2).").arg(to, from));
    // The FILE positional belongs to the whole line, but only --export accepts it; none or two
    // files refuse.
    if (parser.positionalArguments().size() != 1)
        return refuse(QStringLiteral("--export needs one FILE to write."));
    line.exportFile = parser.positionalArguments().first();
    // The action becomes Export only after every check; on a refusal the format and dates may
    // already be filled, but the action says Refuse.
    line.action = CommandLine::Action::Export;
}

// --share and --position, refused here when they cannot be used, before anything starts.
void readShareOptions(CommandLine& line, const std::optional<QString>& share, const QString& position,
                      const QString& program) {
    // Unlike readExport's lambda, this one appends the --help hint itself, because its caller does
    // not.
    const auto refuse = [&](const QString& reason) {
        line.action = CommandLine::Action::Refuse;
        line.text = reason + QStringLiteral("\nTry \"%1 --help\".\n").arg(program);
    };
    if (share) {
        // Every user of the computer can read a program's command line (the process list). Told
        // first, also of an address that would be refused anyway.
        if (platform::withoutPasswords(*share) != *share)
            return refuse(QStringLiteral(
                "--share takes no password: every user of this computer can read a command line. Keep "
                "the user and password in File > Share Net... (the \"Share\" settings, the password in "
                "the desktop's secret store), or give the user alone (mqtt://USER@host/net) and be "
                "asked for the password."));
        auto address = share::parseShareAddress(*share);
        if (!address.ok())
            return refuse(address.error());
        line.shareOverride = std::move(address).value();
    }
    // An empty name means --position was not given and is not checked; positionOverride then stays
    // empty, and a name is kept even without --share.
    if (!position.isEmpty() && !share::isValidName(position))
        return refuse(QStringLiteral("A position's name is 1 to 40 letters, digits, '.', '_' or '-': \"%1\".")
                          .arg(position));
    line.positionOverride = position;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Qtx %1, the net-control logging program of the Corvalen Section Net.")
            .arg(QLatin1String(kProgramVersion)));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("The distribution server for this run only, in place of the stored \"BaseURL\": an "
                       "http, https, ftp or file URL, or a folder."),
        QStringLiteral("URL"));
    parser.addOption(server);
    const QCommandLineOption importSessions(
        QStringLiteral("import-sessions"),
        QStringLiteral(
            "Reads every session file of the folder into the net's history and exits: status 0 when "
            "all were imported, 2 when a damaged file was skipped (named on standard error)."),
        QStringLiteral("DIR"));
    const QCommandLineOption exportHistory(
        QStringLiteral("export"),
        QStringLiteral(
            "Writes the history's check-ins from --from to --to (yyyy-mm-dd, both included) to FILE "
            "as ADIF (.adi) or CSV and exits."),
        QStringLiteral("adif|csv"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("The first day of --export."),
                                  QStringLiteral("yyyy-mm-dd"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("The last day of --export."),
                                QStringLiteral("yyyy-mm-dd"));
    parser.addOptions({importSessions, exportHistory, from, to});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file --export writes."));
    const QCommandLineOption share(
        QStringLiteral("share"),
        QStringLiteral("Share the running net with other logging positions for this run: "
                       "mqtt://[user@]host[:port]/net or mqtts://...; the password comes from the settings "
                       "or is asked for, never from the command line."),
        QStringLiteral("URL"));
    parser.addOption(share);
    const QCommandLineOption position(
        QStringLiteral("position"),
        QStringLiteral(
            "This logging position's name in the shared net for this run (default: the operator's call)."),
        QStringLiteral("NAME"));
    parser.addOption(position);

    // parse() rather than process(), since process() would print and exit on help, version or an
    // error by itself; parse() returns false on an unknown option and leaves the answer to the
    // branches below.
    const bool parsed = parser.parse(arguments);
    CommandLine line;
    // Messages name the program by argv[0]'s file name, so "/usr/bin/qtx" gives "qtx"; "Qtx" when
    // the list is empty.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("Qtx") : QFileInfo(arguments.first()).fileName();
    // addHelpOption also defines --help-all (Qt's own options too), which only process() answers.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = CommandLine::Action::PrintAndExit;
        // The parser names the program after the application object, which may not exist yet.
        const QString text = parser.helpText();
        // Everything before the first newline of the help text is replaced by a usage line naming
        // `program`.
        line.text =
            QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf(QLatin1Char('\n')));
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::PrintAndExit;
        line.text = QStringLiteral("%1 %2\n").arg(program, QLatin1String(kProgramVersion));
    } else if (!parsed) {
        line.action = CommandLine::Action::Refuse;
        line.text = parser.errorText() + QStringLiteral("\nTry \"%1 --help\".\n").arg(program);
    } else if (parser.isSet(exportHistory)) {
        readExport(parser, parser.value(exportHistory), parser.value(from), parser.value(to), line);
        if (line.action == CommandLine::Action::Refuse)
            line.text += QStringLiteral("\nTry \"%1 --help\".\n").arg(program);
    } else if (parser.isSet(from) || parser.isSet(to)) {
        line.action = CommandLine::Action::Refuse;
        line.text = QStringLiteral("--from and --to belong to --export.\nTry \"%1 --help\".\n").arg(program);
    } else if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.text = QStringLiteral("Unexpected argument \"%1\".\nTry \"%2 --help\".\n")
                        .arg(parser.positionalArguments().first(), program);
    } else if (parser.isSet(importSessions)) {
        line.action = CommandLine::Action::ImportSessions;
        line.importFolder = parser.value(importSessions);
    } else {
        // An empty string when --server was not given.
        line.serverOverride = parser.value(server);
        readShareOptions(line, parser.isSet(share) ? std::optional(parser.value(share)) : std::nullopt,
                         parser.value(position), program);
    }
    return line;
}

} // namespace corvalen::app
