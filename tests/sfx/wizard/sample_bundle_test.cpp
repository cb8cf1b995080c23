// The sample distribution's picture bundle, as the build made it, run through the Linux Snapcrate the
// way the start-up's picture update starts it: its path the only argument, in the operator's home.
// The window system cannot start, so a bundle that is not unattended fails the run.
#include "sfx/engine/exit_status.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(SamplePictureBundle, TheLinuxSnapcrateInstallsItsPicturesAndDateFileInTheSystemFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-window-system-here"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess snapcrate;
    snapcrate.setProcessEnvironment(env);
    snapcrate.setWorkingDirectory(home.path());
    snapcrate.start(QStringLiteral(SNAPCRATE_PATH), {QStringLiteral(SAMPLE_PICTURE_BUNDLE)});
    ASSERT_TRUE(corvalen::testing::waitForExit(snapcrate, std::chrono::seconds(60)))
        << "a window was asked for, or the run hung";
    EXPECT_EQ(snapcrate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(snapcrate.exitCode(), static_cast<int>(corvalen::sfx::ExitStatus::Extracted))
        << snapcrate.readAllStandardError().toStdString();

    const QDir system(home.path() + QStringLiteral("/Corvalen Net/System"));
    EXPECT_EQ(system.entryList(QDir::Files, QDir::Name),
              QStringList(
                  {QStringLiteral("AD7GW.jpg"), QStringLiteral("K7MHL.jpg"), QStringLiteral("PixDate.txt")}));
    const QDir drawn(QStringLiteral(SAMPLE_PICTURE_FOLDER));
    for (const char* name : {"K7MHL.jpg", "AD7GW.jpg", "PixDate.txt"}) {
        const QString file = QString::fromLatin1(name);
        const QByteArray extracted = contents(system.filePath(file));
        EXPECT_EQ(extracted, contents(drawn.filePath(file))) << name;
        if (file.endsWith(QLatin1String(".jpg"))) {
            EXPECT_TRUE(extracted.startsWith("\xFF\xD8\xFF") && extracted.size() > 4000)
                << name << " is no picture";
        }
    }
    EXPECT_EQ(contents(system.filePath(QStringLiteral("PixDate.txt"))).trimmed(),
              contents(QStringLiteral(SAMPLE_PICTURE_DATE_FILE)).trimmed());
}

} // namespace
