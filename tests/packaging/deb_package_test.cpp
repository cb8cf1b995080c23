// The Debian package as a user gets it: made by cpack from this build, unpacked into a scratch root
// with dpkg-deb, its files where the freedesktop conventions put them, its dependencies named, and
// Qtx started from the unpacked tree.
#include "support/temp_home.h"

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

TEST(DebianPackage, InstallsWhereTheDesktopLooksAndQtxStartsFromIt) {
    QTemporaryDir scratch;
    const QString packages = scratch.path() + QStringLiteral("/packages");
    const ToolRun cpack = run(QStringLiteral("cpack"),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), packages},
                              QStringLiteral(BUILD_DIR));
    ASSERT_TRUE(cpack.finished && cpack.exitCode == 0) << cpack.output.toStdString();
    const QStringList debs = QDir(packages).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(debs.size(), 1) << cpack.output.toStdString();
    const QString deb = packages + QLatin1Char('/') + debs.first();

    const ToolRun depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* library :
         {"libqt6widgets6", "libqt6multimedia6", "zlib1g", "libcurl4", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends.output.contains(QLatin1String(library)))
            << library << " in " << depends.output.toStdString();

    const QString root = scratch.path() + QStringLiteral("/root");
    const ToolRun unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output.toStdString();
    for (const char* file :
         {"usr/bin/Qtx", "usr/bin/Snapcrate", "usr/bin/snapcrate-pack",
          "usr/share/applications/corvalen-qtx.desktop",
          "usr/share/icons/hicolor/scalable/apps/corvalen-qtx.svg", "usr/share/corvalen/sounds/ding.wav",
          "usr/share/corvalen/sounds/tada.wav", "usr/share/corvalen/distribution/updates/qtx.dat",
          "usr/share/corvalen/distribution/files/ncdb.txt"})
        EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + QLatin1String(file))) << file;
    QFile desktop(root + QStringLiteral("/usr/share/applications/corvalen-qtx.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    EXPECT_TRUE(entry.contains("\nExec=Qtx\n") && entry.contains("\nIcon=corvalen-qtx\n"))
        << entry.toStdString();

    // Qtx from the unpacked tree, on its first run in an empty home: it must come up and stay up
    // (a missing library or plugin ends it at once) and make its folders there before it asks the
    // new operator's name.
    const QString home = scratch.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    QProcess qtx;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    qtx.setProcessEnvironment(env);
    qtx.setProcessChannelMode(QProcess::MergedChannels);
    qtx.start(root + QStringLiteral("/usr/bin/Qtx"), {});
    ASSERT_TRUE(qtx.waitForStarted()) << qtx.errorString().toStdString();
    EXPECT_FALSE(qtx.waitForFinished(4'000)) << "Qtx ended: " << qtx.readAll().toStdString();
    for (const char* folder : {"/Corvalen Net/System", "/Corvalen Net/Version 5", "/data/Brenlow Software"})
        EXPECT_TRUE(QFileInfo(home + QLatin1String(folder)).isDir()) << folder;
    qtx.kill();
    qtx.waitForFinished();
}

} // namespace
} // namespace corvalen::testing
