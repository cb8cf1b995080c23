#include "command_line.h"

#include "program_values.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace corvalen::app {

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

    const bool parsed = parser.parse(arguments);
    CommandLine line;
    const QString program =
        arguments.isEmpty() ? QStringLiteral("Qtx") : QFileInfo(arguments.first()).fileName();
    // addHelpOption also defines --help-all (Qt's own options too), which only process() answers.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = CommandLine::Action::PrintAndExit;
        // The parser names the program after the application object, which may not exist yet.
        const QString text = parser.helpText();
        line.text =
            QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf(QLatin1Char('\n')));
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::PrintAndExit;
        line.text = QStringLiteral("%1 %2\n").arg(program, QLatin1String(kProgramVersion));
    } else if (!parsed) {
        line.action = CommandLine::Action::Refuse;
        line.text = parser.errorText() + QStringLiteral("\nTry \"%1 --help\".\n").arg(program);
    } else if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Refuse;
        line.text = QStringLiteral("Unexpected argument \"%1\".\nTry \"%2 --help\".\n")
                        .arg(parser.positionalArguments().first(), program);
    } else {
        line.serverOverride = parser.value(server);
    }
    return line;
}

} // namespace corvalen::app
