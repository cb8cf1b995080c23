// The built program: its command line answers without a window, and the sample distribution is
// installed beside it.
#include "app/program_values.h"
#include "app/server_location.h"
#include "platform/curl_transfers.h"
#include "platform/lazy_sound_player.h"
#include "platform/lazy_transfers.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace corvalen {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

ProgramRun runQtx(const QStringList& arguments) {
    // A home of its own: should the program start by mistake, it touches no one's files.
    const QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    QProcess qtx;
    qtx.setProcessEnvironment(env);
    qtx.start(QStringLiteral(QTX_PROGRAM), arguments);
    ProgramRun run;
    if (!testing::waitForExit(qtx)) {
        qtx.kill();
        qtx.waitForFinished();
        ADD_FAILURE() << "Qtx did not end: " << qtx.errorString().toStdString();
        return run;
    }
    run.exitCode = qtx.exitStatus() == QProcess::NormalExit ? qtx.exitCode() : -1;
    run.out = QString::fromLocal8Bit(qtx.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(qtx.readAllStandardError());
    return run;
}

TEST(QtxProgram, VersionAndHelpPrintAndExitZero) {
    const ProgramRun version = runQtx({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("Qtx %1\n").arg(QLatin1String(app::kProgramVersion)));

    const ProgramRun help = runQtx({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--server <URL>"))) << help.out.toStdString();
}

TEST(QtxProgram, BadCommandLineAndBadServerAreRefusedBeforeAnyWindow) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--sever"), QStringLiteral("x")},
          QStringList{QStringLiteral("--server"), QStringLiteral("gopher://x/")}}) {
        const ProgramRun run = runQtx(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

// The program loads its sound system when the first sound plays; a module it cannot find or that
// makes no player would leave every sound silent with nothing else failing.
TEST(QtxProgram, SoundModuleBesideTheProgramMakesAPlayer) {
    const QString module =
        QFileInfo(QStringLiteral(QTX_PROGRAM)).dir().filePath(QStringLiteral("libcorvalen_sound.so"));
    QString error;
    EXPECT_NE(platform::LazySoundPlayer::loadModule(
                  {QStringLiteral("/nonexistent/libcorvalen_sound.so"), module}, &error),
              nullptr)
        << error.toStdString();
}

// Likewise the network transfers: without them every download from a web or FTP server fails.
TEST(QtxProgram, TransfersModuleBesideTheProgramMakesNetworkTransfers) {
    const QString module =
        QFileInfo(QStringLiteral(QTX_PROGRAM)).dir().filePath(QStringLiteral("libcorvalen_transfers.so"));
    QString error;
    EXPECT_NE(platform::LazyTransfers::loadModule(
                  {QStringLiteral("/nonexistent/libcorvalen_transfers.so"), module}, &error),
              nullptr)
        << error.toStdString();
}

TEST(QtxProgram, SampleDistributionIsInstalledBesideTheProgram) {
    const QDir installed(
        QFileInfo(QStringLiteral(QTX_PROGRAM)).dir().filePath(QStringLiteral("distribution")));
    for (const char* path : {"files/ncdb.txt", "files/Preamble.txt", "files/QtxInst.txt", "updates/build.txt",
                             "updates/PreambleDate.txt", "updates/InstDate.txt", "updates/dBupdate.txt",
                             "updates/qtx.dat", "updates/PictureUpdate.txt", "files/Snapcrate.exe"})
        EXPECT_TRUE(installed.exists(QLatin1String(path))) << path;
}

// With nothing configured, a server path fetched through the real transfers is the installed file.
TEST(QtxProgram, DefaultServerServesTheInstalledSampleFiles) {
    const QString programFolder = QFileInfo(QStringLiteral(QTX_PROGRAM)).path();
    platform::MemorySettingsStore nothingStored;
    const app::ServerAddress server =
        app::serverBaseUrl(nothingStored, QString(), app::sampleDistributionFolder(programFolder), QString());
    ASSERT_TRUE(server.ok()) << server.error().toStdString();

    platform::CurlTransfers transfers;
    for (const char* path : {"files/ncdb.txt", "updates/qtx.dat", "updates/build.txt"}) {
        const auto transfer = transfers.get(server->resolved(QUrl(QLatin1String(path))));
        const platform::TransferOutcome outcome = platform::waitFor(*transfer);
        ASSERT_TRUE(outcome.ok()) << path << ": " << outcome.error.toStdString();
        QFile installed(programFolder + QStringLiteral("/distribution/") + QLatin1String(path));
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << path;
        EXPECT_EQ(outcome.body, installed.readAll()) << path;
    }
}

} // namespace
} // namespace corvalen
