// Qtx's command line: --server for one run, --help and --version, and what is refused.
#include "app/command_line.h"
#include "app/program_values.h"

#include <gtest/gtest.h>

namespace corvalen::app {
namespace {

CommandLine read(std::initializer_list<const char*> arguments) {
    QStringList list{QStringLiteral("/opt/qtx/bin/Qtx")};
    for (const char* a : arguments)
        list.append(QString::fromUtf8(a));
    return readCommandLine(list);
}

TEST(CommandLine, ServerOptionGivesTheOverrideInBothSpellings) {
    EXPECT_EQ(read({}).action, CommandLine::Action::Run);
    EXPECT_TRUE(read({}).serverOverride.isEmpty());
    for (const CommandLine& line :
         {read({"--server", "http://127.0.0.1:8000/"}), read({"--server=http://127.0.0.1:8000/"})}) {
        EXPECT_EQ(line.action, CommandLine::Action::Run);
        EXPECT_EQ(line.serverOverride, QStringLiteral("http://127.0.0.1:8000/"));
    }
}

TEST(CommandLine, HelpAndVersionWinOverUnknownOptions) {
    // The window system's own options are still on the line when these are first read.
    for (const CommandLine& help :
         {read({"-platform", "offscreen", "--help"}), read({"-h"}), read({"--help-all"})}) {
        EXPECT_EQ(help.action, CommandLine::Action::PrintAndExit);
        EXPECT_TRUE(help.text.contains(QStringLiteral("--server <URL>"))) << help.text.toStdString();
        EXPECT_TRUE(help.text.startsWith(QStringLiteral("Usage: Qtx "))) << help.text.toStdString();
    }

    const CommandLine version = read({"--bogus", "--version"});
    EXPECT_EQ(version.action, CommandLine::Action::PrintAndExit);
    EXPECT_EQ(version.text, QStringLiteral("Qtx %1\n").arg(QLatin1String(kProgramVersion)));
}

TEST(CommandLine, UnknownOptionsMissingValuesAndStrayArgumentsAreRefused) {
    for (const CommandLine& line :
         {read({"--sever", "http://x/"}), read({"--server"}), read({"stray.dat"})}) {
        EXPECT_EQ(line.action, CommandLine::Action::Refuse);
        EXPECT_TRUE(line.text.contains(QStringLiteral("--help"))) << line.text.toStdString();
        EXPECT_TRUE(line.serverOverride.isEmpty());
    }
}

TEST(CommandLine, HistoryImportAndExportAreReadWithTheirValues) {
    const CommandLine import = read({"--import-sessions", "/srv/sessions"});
    EXPECT_EQ(import.action, CommandLine::Action::ImportSessions);
    EXPECT_EQ(import.importFolder, QStringLiteral("/srv/sessions"));

    const CommandLine csv =
        read({"--export", "CSV", "--from", "2024-01-01", "--to", "2024-12-31", "out.csv"});
    EXPECT_EQ(csv.action, CommandLine::Action::Export);
    EXPECT_EQ(csv.exportFormat, CommandLine::ExportFormat::Csv);
    EXPECT_EQ(csv.from, QDate(2024, 1, 1));
    EXPECT_EQ(csv.to, QDate(2024, 12, 31));
    EXPECT_EQ(csv.exportFile, QStringLiteral("out.csv"));
    EXPECT_EQ(read({"--export", "adif", "--from", "2024-01-01", "--to", "2024-01-01", "a.adi"}).exportFormat,
              CommandLine::ExportFormat::Adif);
}

TEST(CommandLine, AnExportWithoutAFormatARangeOrOneFileIsRefused) {
    for (const CommandLine& line : {
             read({"--export", "xml", "--from", "2024-01-01", "--to", "2024-01-02", "f"}),
             read({"--export", "csv", "--from", "2024-13-01", "--to", "2024-01-02", "f"}),
             read({"--export", "csv", "--to", "2024-01-02", "f"}),
             read({"--export", "csv", "--from", "2024-02-01", "--to", "2024-01-02", "f"}),
             read({"--export", "csv", "--from", "2024-01-01", "--to", "2024-01-02"}),
             read({"--export", "csv", "--from", "2024-01-01", "--to", "2024-01-02", "f", "g"}),
             read({"--from", "2024-01-01"}),
         }) {
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << line.text.toStdString();
        EXPECT_TRUE(line.text.contains(QStringLiteral("--help"))) << line.text.toStdString();
    }
}

TEST(CommandLine, ShareAndPositionGiveThisRunsSharedNet) {
    EXPECT_FALSE(read({}).shareOverride);
    const CommandLine line =
        read({"--share", "mqtts://n0log@broker.example.org/MORNING", "--position=N0LOG-2"});
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.text.toStdString();
    ASSERT_TRUE(line.shareOverride);
    EXPECT_EQ(line.shareOverride->account.host, QStringLiteral("broker.example.org"));
    EXPECT_TRUE(line.shareOverride->account.tls);
    EXPECT_EQ(line.shareOverride->net, QStringLiteral("MORNING"));
    EXPECT_EQ(line.shareOverride->account.user, QStringLiteral("n0log"));
    EXPECT_EQ(line.positionOverride, QStringLiteral("N0LOG-2"));
}

// A password on the command line is in the process list for every user to read: refused, saying
// where it is kept instead, without repeating it.
TEST(CommandLine, AShareAddressWithAPasswordIsRefusedSayingWhereToKeepIt) {
    for (const char* url :
         {"mqtt://N0LOG:s3cretPW@127.0.0.1/NET", "mqtts://N0LOG:s3cretPW@broker:99999/NET"}) {
        const CommandLine line = read({"--share", url});
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << url;
        EXPECT_FALSE(line.text.contains(QStringLiteral("s3cretPW"))) << line.text.toStdString();
        EXPECT_TRUE(line.text.contains(QStringLiteral("File > Share Net"))) << line.text.toStdString();
    }
}

TEST(CommandLine, AShareAddressOrPositionThatCannotBeUsedIsRefusedBeforeAnythingStarts) {
    for (const CommandLine& line :
         {read({"--share", "http://broker/MORNING"}), read({"--share", "mqtt://broker/"}),
          read({"--share", "mqtt://broker/NET", "--position", "N0LOG/P"})}) {
        EXPECT_EQ(line.action, CommandLine::Action::Refuse);
        EXPECT_TRUE(line.text.contains(QStringLiteral("--help"))) << line.text.toStdString();
    }
}

} // namespace
} // namespace corvalen::app
