// The Debian package as a user gets it: made by cpack from this build, unpacked into a scratch root
// with dpkg-deb, its files where the freedesktop conventions put them, its dependencies named, and
// Qtx started from the unpacked tree, its default server the sample distribution installed with it.
#include "support/virtual_display.h"
#include "support/wait.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace corvalen::testing {
namespace {

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// The operator's keyboard on a display of its own.
class Xdotool {
public:
    explicit Xdotool(const QString& display) : m_display(display) {}

    QString operator()(const QStringList& arguments) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished(10'000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // Waits for a visible window whose title holds `title` and gives it the keyboard.
    bool focusWindow(const QString& title) const {
        QString id;
        if (!waitUntil([&] {
                id = (*this)({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), title})
                         .section(QLatin1Char('\n'), 0, 0);
                return !id.isEmpty();
            }))
            return false;
        (*this)({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        return true;
    }

    // One key after the other, in order: the window system queues them and the program takes
    // them as they come.
    void keys(const QStringList& names) const { (*this)(QStringList{QStringLiteral("key")} + names); }

private:
    QString m_display;
};

ToolRun run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolRun result;
    result.finished = process.waitForFinished(120'000);
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// The package is made and unpacked once: cpack over the whole build is slow.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new QTemporaryDir;
        const QString packages = scratch->path() + QStringLiteral("/packages");
        const ToolRun cpack =
            run(QStringLiteral("cpack"),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), packages},
                QStringLiteral(BUILD_DIR));
        ASSERT_TRUE(cpack.finished && cpack.exitCode == 0) << cpack.output.toStdString();
        const QStringList debs = QDir(packages).entryList({QStringLiteral("*.deb")});
        ASSERT_EQ(debs.size(), 1) << cpack.output.toStdString();
        deb = packages + QLatin1Char('/') + debs.first();
        root = scratch->path() + QStringLiteral("/root");
        const ToolRun unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
        ASSERT_EQ(unpack.exitCode, 0) << unpack.output.toStdString();
    }
    static void TearDownTestSuite() { delete scratch; }

    void SetUp() override { ASSERT_TRUE(QFile::exists(deb)) << "no package was made"; }

    static inline QTemporaryDir* scratch = nullptr;
    static inline QString deb;
    static inline QString root;
};

TEST_F(DebianPackage, InstallsWhereTheDesktopLooksAndNamesItsLibraries) {
    const ToolRun depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* library :
         {"libqt6widgets6", "libqt6multimedia6", "libqt6sql6", "libqt6charts6", "zlib1g", "libcurl4",
          "qt6-qpa-plugins", "libmosquitto1", "libqt6keychain1", "libsecret-1-0"})
        EXPECT_TRUE(depends.output.contains(QLatin1String(library)))
            << library << " in " << depends.output.toStdString();

    for (const char* file :
         {"usr/bin/Qtx", "usr/bin/Snapcrate", "usr/bin/snapcrate-pack",
          "usr/share/applications/corvalen-qtx.desktop",
          "usr/share/icons/hicolor/scalable/apps/corvalen-qtx.svg", "usr/share/corvalen/sounds/ding.wav",
          "usr/share/corvalen/sounds/tada.wav", "usr/share/corvalen/distribution/updates/qtx.dat",
          "usr/share/corvalen/distribution/files/ncdb.txt",
          "usr/share/corvalen/distribution/updates/PictureUpdate.txt",
          "usr/share/corvalen/distribution/files/Snapcrate.exe",
          "usr/" INSTALL_LIBDIR "/corvalen/libcorvalen_keychain.so",
          "usr/" INSTALL_LIBDIR "/corvalen/libsnapcrate_wizard.so"})
        EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + QLatin1String(file))) << file;
    QFile desktop(root + QStringLiteral("/usr/share/applications/corvalen-qtx.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    EXPECT_TRUE(entry.contains("\nExec=Qtx\n") && entry.contains("\nIcon=corvalen-qtx\n"))
        << entry.toStdString();
}

// The installed program finds its history module where the package puts it: an import from the
// command line writes the history database.
TEST_F(DebianPackage, TheInstalledQtxFindsItsHistoryModule) {
    EXPECT_TRUE(
        QFile::exists(root + QStringLiteral("/usr/" INSTALL_LIBDIR "/corvalen/libcorvalen_history.so")));
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/Sessions")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    QProcess qtx;
    qtx.setProcessEnvironment(env);
    qtx.setProcessChannelMode(QProcess::MergedChannels);
    qtx.start(root + QStringLiteral("/usr/bin/Qtx"),
              {QStringLiteral("--import-sessions"), home.path() + QStringLiteral("/Sessions")});
    ASSERT_TRUE(qtx.waitForFinished(60'000));
    EXPECT_EQ(qtx.exitCode(), 0) << qtx.readAll().toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/data/Brenlow Software/history.sqlite")));
}

// Qtx from the unpacked tree, on its first run in an empty home, with nothing configured: its server
// is the sample distribution installed with it. The roster window, opened from the menu bar by the
// keyboard, downloads the roster from there (a name changed in the installed copy shows which copy).
TEST_F(DebianPackage, QtxStartsFromTheUnpackedTreeWithItsOwnSampleDistributionAsServer) {
    const QString installedRoster = root + QStringLiteral("/usr/share/corvalen/distribution/files/ncdb.txt");
    QFile rosterFile(installedRoster);
    ASSERT_TRUE(rosterFile.open(QIODevice::ReadOnly));
    QByteArray roster = rosterFile.readAll();
    rosterFile.close();
    ASSERT_TRUE(roster.contains("GLENN"));
    roster.replace("GLENN", "GLYNN");
    ASSERT_TRUE(rosterFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rosterFile.write(roster);
    rosterFile.close();

    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.error().toStdString();
    const QString home = scratch->path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/config/Velnix")));
    QFile ini(home + QStringLiteral("/config/Velnix/Velnix.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A known operator (no first-run questions, no offer of the callsign service's login) whose
    // station database is newer than the distribution's, so the start asks nothing.
    ini.write("[Settings]\nchkNoShow=1\nUser Name=ANN\nUser Call=W1AAA\n");
    ini.close();
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Corvalen Net/Version 5")));
    ASSERT_TRUE(QFile::copy(root + QStringLiteral("/usr/share/corvalen/distribution/updates/qtx.dat"),
                            home + QStringLiteral("/Corvalen Net/Version 5/qtx.dat")));
    QProcess qtx;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    qtx.setProcessEnvironment(env);
    qtx.setProcessChannelMode(QProcess::MergedChannels);
    // The Windows style lets Alt alone take the keyboard into the menu bar, as on the net's PCs.
    qtx.start(root + QStringLiteral("/usr/bin/Qtx"), {QStringLiteral("-style"), QStringLiteral("windows")});
    ASSERT_TRUE(qtx.waitForStarted()) << qtx.errorString().toStdString();
    const Xdotool xdotool(display.name());
    const bool mainWindow = xdotool.focusWindow(QStringLiteral("Corvalen Net"));
    if (!mainWindow) {
        qtx.kill();
        qtx.waitForFinished();
        FAIL() << "no main window; Qtx said: " << qtx.readAll().toStdString();
    }
    // The menu bar's own "Change Net Ctl/Mgr", by its access key.
    xdotool.keys({QStringLiteral("alt+n")});
    EXPECT_TRUE(xdotool.focusWindow(QStringLiteral("NET CONTROL/MANAGER")));
    const QString transferCopy = home + QStringLiteral("/Corvalen Net/Transfer/ncdb.txt");
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(transferCopy); })) << "nothing was downloaded";
    QFile downloaded(transferCopy);
    EXPECT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), roster);
    EXPECT_EQ(qtx.state(), QProcess::Running) << qtx.readAll().toStdString();
    qtx.kill();
    qtx.waitForFinished();
}

} // namespace
} // namespace corvalen::testing
