// The Snapcrate program from the outside: bundles made by snapcrate-pack, extracted unattended with
// the window system unable to start, so any window (or any attempt at one) fails the run.
#include <gmock/gmock.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifndef SNAPCRATE_PATH
#error "SNAPCRATE_PATH must name the Snapcrate program"
#endif

namespace {

const QString kSnapcrate = QStringLiteral(SNAPCRATE_PATH);
const QString kPacker = QStringLiteral(SNAPCRATE_PACK_PATH);

// Stored DOS times have two-second steps.
const QDateTime kPictureTime(QDate(2024, 9, 2), QTime(7, 30, 42));
const QDateTime kDateFileTime(QDate(2024, 9, 2), QTime(21, 5, 0));

struct Outcome {
    int exitCode = -1;
    bool crashed = true;
    QString errors;
};

class SnapcrateProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(path("pictures"));
        QDir().mkpath(path("home"));
        write(path("pictures/W1AW.jpg"), jpeg(1), kPictureTime);
        write(path("pictures/K2XY.jpg"), jpeg(2), kPictureTime);
        write(path("pictures/PixDate.txt"), "09/02/2024", kDateFileTime);
    }

    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    QString path(const char* relative) const { return path(QString::fromLatin1(relative)); }

    static QByteArray jpeg(char seed) {
        QByteArray data("\xFF\xD8\xFF\xE0", 4);
        for (int i = 0; i < 4000; ++i)
            data.append(char(seed * 31 + i * 7));
        return data;
    }

    static void write(const QString& file, const QByteArray& data, const QDateTime& time = {}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(data);
        f.flush(); // a later flush would set the time again
        if (time.isValid()) {
            ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
    }

    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void pack(const QString& stub, const QString& out, const QStringList& headerOptions) {
        QStringList args{QStringLiteral("--stub"),  stub,
                         QStringLiteral("--out"),   out,
                         QStringLiteral("--store"), QStringLiteral("--base"),
                         path("pictures")};
        args << headerOptions << path("pictures/W1AW.jpg") << path("pictures/K2XY.jpg")
             << path("pictures/PixDate.txt");
        QProcess packer;
        packer.start(kPacker, args);
        ASSERT_TRUE(packer.waitForFinished(30000));
        ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    }

    // Runs `program` where no window system can start: QApplication would abort the run.
    Outcome run(const QString& program, const QStringList& args, const QStringList& extraPath = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-window-system-here"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (!extraPath.isEmpty())
            env.insert(QStringLiteral("PATH"), extraPath.join(QLatin1Char(':')) + QLatin1Char(':') +
                                                   env.value(QStringLiteral("PATH")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(program, args);
        Outcome result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            result.errors = QStringLiteral("timed out");
            return result;
        }
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(SnapcrateProgram, APictureBundleWithAWindowsStubExtractsIntoTheSystemFolderWithoutAWindow) {
    QByteArray windowsStub("MZ");
    windowsStub.append(QByteArray(3000, '\x90'));
    write(path("stub.exe"), windowsStub);
    pack(path("stub.exe"), path("Snapcrate.exe"),
         {QStringLiteral("--unattended"), QStringLiteral("--destination"),
          QStringLiteral("C:\\Corvalen Net\\System"), QStringLiteral("--title"),
          QStringLiteral("Quillbase Self-Extracting Archive"), QStringLiteral("--welcome"),
          QStringLiteral("This program will extract the files to the destination folder.")});
    const QString system = path("home/Corvalen Net/System");
    QDir().mkpath(system);
    write(system + QStringLiteral("/W1AW.jpg"), "an older picture",
          QDateTime(QDate(2020, 1, 1), QTime(0, 0)));

    const Outcome result = run(kSnapcrate, {path("Snapcrate.exe")});
    ASSERT_FALSE(result.crashed) << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, 0);

    EXPECT_EQ(read(system + QStringLiteral("/W1AW.jpg")), jpeg(1)) << "the older picture is replaced";
    EXPECT_EQ(read(system + QStringLiteral("/K2XY.jpg")), jpeg(2));
    EXPECT_EQ(read(system + QStringLiteral("/PixDate.txt")), "09/02/2024");
    EXPECT_EQ(QFileInfo(system + QStringLiteral("/W1AW.jpg")).lastModified(), kPictureTime);
    EXPECT_EQ(QFileInfo(system + QStringLiteral("/PixDate.txt")).lastModified(), kDateFileTime);
}

TEST_F(SnapcrateProgram, ABundleMadeOnSnapcrateRunsAsItsOwnExtractorAndOpensItsCommandInTheDestination) {
    // A stand-in for the desktop's opener that notes where and with what it was started.
    QDir().mkpath(path("bin"));
    write(path("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n%s\\n' \"$PWD\" \"$1\" > \"$HOME/opened\"\n");
    QFile::setPermissions(path("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString destination = path("out/pictures");
    pack(kSnapcrate, path("pictures.run"),
         {QStringLiteral("--unattended"), QStringLiteral("--destination"), destination,
          QStringLiteral("--command"), QStringLiteral("PixDate.txt"), QStringLiteral("--title"),
          QStringLiteral("Pictures")});
    QFile::setPermissions(path("pictures.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const Outcome result = run(path("pictures.run"), {}, {path("bin")});
    ASSERT_FALSE(result.crashed) << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(read(destination + QStringLiteral("/K2XY.jpg")), jpeg(2));

    QByteArray opened;
    for (int i = 0; i < 200 && (opened = read(path("home/opened"))) == "<missing>"; ++i)
        QThread::msleep(25);
    EXPECT_EQ(opened,
              (destination + QLatin1Char('\n') + destination + QStringLiteral("/PixDate.txt\n")).toUtf8());
}

TEST_F(SnapcrateProgram, WithoutAnArchiveItEndsQuietly) {
    const Outcome result = run(kSnapcrate, {});
    ASSERT_FALSE(result.crashed) << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, 0);
    const Outcome notABundle = run(kSnapcrate, {path("pictures/PixDate.txt")});
    ASSERT_FALSE(notABundle.crashed) << notABundle.errors.toStdString();
    EXPECT_EQ(notABundle.exitCode, 0);
}

} // namespace
