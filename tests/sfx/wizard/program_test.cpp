// The Snapcrate program from the outside: bundles made by snapcrate-pack, extracted unattended with
// the window system unable to start, so any window (or any attempt at one) fails the run; and, where
// the operator must answer, on Qt's VNC platform with keys pressed through it. Each run's exit
// status says how it ended.
#include "sfx/engine/exit_status.h"
#include "support/wait.h"
#include "vnc_keyboard.h"

#include <gmock/gmock.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#ifndef SNAPCRATE_PATH
#error "SNAPCRATE_PATH must name the Snapcrate program"
#endif

namespace {

using corvalen::sfx::ExitStatus;
using corvalen::sfx::testing::VncKeyboard;
using corvalen::testing::waitForExit;
using corvalen::testing::waitUntil;
using namespace std::chrono_literals;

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

int code(ExitStatus status) {
    return static_cast<int>(status);
}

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
        ASSERT_TRUE(waitForExit(packer));
        ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    }

    // Runs `program` where no window system can start: QApplication would abort the run.
    Outcome run(const QString& program, const QStringList& args, const QStringList& extraPath = {}) {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-window-system-here"));
        if (!extraPath.isEmpty())
            env.insert(QStringLiteral("PATH"), extraPath.join(QLatin1Char(':')) + QLatin1Char(':') +
                                                   env.value(QStringLiteral("PATH")));
        QProcess process;
        start(process, env, program, args);
        return finish(process, waitForExit(process, 60s));
    }

    // Runs Snapcrate over `bundle` on the VNC platform and presses `key` on whatever window has the
    // focus until the program ends, as an operator would.
    Outcome runPressing(const QString& bundle, std::uint32_t key) {
        const int port = VncKeyboard::freePort();
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=640x480:port=%1").arg(port));
        // The VNC platform plugin, test scaffolding only, does not free its screen (2.4 MB) and two
        // small objects at exit. Debian ships it stripped and its stacks end inside it, so there is
        // no function to name: the line names the plugin, for these child runs only. The wizard's
        // own code on these paths runs in-process, with no suppression, in the window tests.
        write(path("vnc-lsan.supp"), "leak:libqvnc.so\n");
        env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + path("vnc-lsan.supp"));
        QProcess process;
        start(process, env, kSnapcrate, {bundle});
        VncKeyboard keyboard;
        bool connected = false;
        // The operator's hand: the key ten times a second, or until the screen is up, a try to reach it.
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (connected)
                keyboard.press(key);
            else
                connected = keyboard.connect(port);
        });
        hand.start(100ms);
        return finish(process, waitForExit(process, 60s));
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    void start(QProcess& process, const QProcessEnvironment& env, const QString& program,
               const QStringList& args) {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(program, args);
    }

    static Outcome finish(QProcess& process, bool finished) {
        Outcome result;
        if (!finished) {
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
    EXPECT_EQ(result.exitCode, code(ExitStatus::Extracted));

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
    EXPECT_EQ(result.exitCode, code(ExitStatus::Extracted));
    EXPECT_EQ(read(destination + QStringLiteral("/K2XY.jpg")), jpeg(2));

    QByteArray opened;
    EXPECT_TRUE(waitUntil([&] { return (opened = read(path("home/opened"))) != "<missing>"; }));
    EXPECT_EQ(opened,
              (destination + QLatin1Char('\n') + destination + QStringLiteral("/PixDate.txt\n")).toUtf8());
}

TEST_F(SnapcrateProgram, WithoutAnArchiveItEndsQuietlyWithItsOwnStatus) {
    const QStringList cases[] = {{}, {path("pictures/PixDate.txt")}, {path("missing.exe")}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Outcome result = run(kSnapcrate, args);
        ASSERT_FALSE(result.crashed) << result.errors.toStdString();
        EXPECT_EQ(result.exitCode, code(ExitStatus::NoArchive));
    }
}

TEST_F(SnapcrateProgram, ABundleDamagedOnTheWayEndsQuietlyWithTheFailedStatus) {
    // The program that started the bundle must not take a download cut short for pictures in place.
    QByteArray windowsStub("MZ");
    windowsStub.append(QByteArray(3000, '\x90'));
    write(path("stub.exe"), windowsStub);
    struct Case {
        const char* why;
        QStringList options;
        std::function<qsizetype(qsizetype)> keptBytes;
    };
    const qsizetype headerStart = windowsStub.size() + 8 + 4;
    const Case cases[] = {
        {"cut short, the directory at its end is lost", {}, [](qsizetype size) { return size - 30; }},
        {"the header cut inside its first text", {}, [&](qsizetype) { return headerStart + 5; }},
        {"enciphered, cut short: no longer whole blocks",
         {QStringLiteral("--des-password"), QStringLiteral("tarn")},
         [](qsizetype size) { return size - 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        pack(path("stub.exe"), path("bundle.exe"),
             QStringList{QStringLiteral("--unattended"), QStringLiteral("--destination"), path("out")} +
                 c.options);
        QByteArray bytes = read(path("bundle.exe"));
        bytes.truncate(c.keptBytes(bytes.size()));
        write(path("bundle.exe"), bytes);

        const Outcome result = run(kSnapcrate, {path("bundle.exe")});
        ASSERT_FALSE(result.crashed) << result.errors.toStdString();
        EXPECT_EQ(result.exitCode, code(ExitStatus::Failed));
    }
}

TEST_F(SnapcrateProgram, ADamagedEntryGivenUpEndsWithTheFailedStatus) {
    pack(kSnapcrate, path("bundle.run"),
         {QStringLiteral("--unattended"), QStringLiteral("--destination"), path("out")});
    QByteArray bytes = read(path("bundle.run"));
    const qsizetype picture = bytes.indexOf(jpeg(2).left(64));
    ASSERT_GT(picture, 0);
    bytes[picture + 100] = char(bytes[picture + 100] ^ 0x55); // the CRC no longer matches
    write(path("bundle.run"), bytes);

    // "Extraction Error": No goes on without the entry.
    const Outcome result = runPressing(path("bundle.run"), corvalen::sfx::testing::kKeyN);
    ASSERT_FALSE(result.crashed) << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, code(ExitStatus::Failed));
    EXPECT_FALSE(QFile::exists(path("out/K2XY.jpg")));
    EXPECT_EQ(read(path("out/W1AW.jpg")), jpeg(1));
    EXPECT_EQ(read(path("out/PixDate.txt")), "09/02/2024");
}

TEST_F(SnapcrateProgram, TheOperatorsCancelInTheWizardEndsWithTheCancelledStatus) {
    pack(kSnapcrate, path("bundle.run"), {QStringLiteral("--destination"), path("out")});
    // Escape is Cancel on the welcome page: the wizard closes without extracting.
    const Outcome result = runPressing(path("bundle.run"), corvalen::sfx::testing::kKeyEscape);
    ASSERT_FALSE(result.crashed) << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, code(ExitStatus::Cancelled)) << result.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("out/W1AW.jpg")));
}

} // namespace
