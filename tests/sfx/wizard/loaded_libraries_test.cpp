// What the Snapcrate program maps into memory: a run with a forced destination (Qtx's picture update)
// is the engine's alone and loads nothing of the window system; any other run may show a window and
// loads the wizard module, which brings Qt. The dynamic loader's own account (LD_DEBUG=files) says
// which libraries each run loaded.
#include "sfx/engine/exit_status.h"
#include "sfx/pack/bundle_writer.h"
#include "sfx/wizard/wizard_loader.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifndef SNAPCRATE_PATH
#error "SNAPCRATE_PATH must name the Snapcrate program"
#endif

namespace {

using corvalen::sfx::ExitStatus;
using ::testing::HasSubstr;
using ::testing::Not;
namespace pack = corvalen::sfx::pack;

pack::PackEntry file(const char* name, const char* text) {
    pack::PackEntry entry;
    entry.name = name;
    entry.data.assign(text, text + std::char_traits<char>::length(text));
    return entry;
}

struct Outcome {
    int exitCode = -1;
    QString loaderReport; // stderr: the loader's lines and the program's own
};

class SnapcrateLibraries : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* relative) const {
        return dir.path() + QLatin1Char('/') + QLatin1String(relative);
    }

    // A bundle on a Windows stub, as the net serves them; `unattended` as its header says.
    QString bundle(bool unattended) {
        pack::PackOptions options;
        options.header.unattended = unattended;
        options.header.destination = "C:\\Corvalen Net\\System";
        const QString out = path(unattended ? "unattended.exe" : "wizard.exe");
        const std::string stub = "MZ" + std::string(3000, '\x90');
        pack::writeBundle(out.toStdString(), pack::Bytes(stub.begin(), stub.end()),
                          {file("K7MHL.jpg", "\xFF\xD8\xFF a picture"), file("PixDate.txt", "09/02/2024")},
                          options);
        return out;
    }

    // Runs Snapcrate where no window system can start, the loader telling every library it loads.
    Outcome run(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-window-system-here"));
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(SNAPCRATE_PATH), args);
        Outcome result;
        if (!corvalen::testing::waitForExit(process, std::chrono::seconds(60))) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        result.loaderReport = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(SnapcrateLibraries, AForcedDestinationLoadsNoWindowSystemAndAnyOtherRunLoadsTheWizard) {
    QDir().mkpath(path("home"));
    const QString system = path("home/System");
    const QStringList confined{QStringLiteral("--force-destination=") + system,
                               QStringLiteral("--allow=*.jpg"), QStringLiteral("--allow=PixDate.txt"),
                               QStringLiteral("--no-command")};
    struct Case {
        const char* why;
        QStringList args;
        bool windowSystem;
    };
    const Case cases[] = {
        {"the picture update's run", confined + QStringList{bundle(true)}, false},
        // The command line decides, not the header: a wizard bundle run confined asks nobody either.
        {"a wizard bundle, confined", confined + QStringList{bundle(false)}, false},
        // The header's own unattended run may still ask (an entry that cannot be written): the wizard
        // is at hand. It also shows that the loader's report names what this test looks for.
        {"an unattended bundle without options", {bundle(true)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QDir(system).removeRecursively();
        QDir(path("home/Corvalen Net")).removeRecursively();
        const Outcome result = run(c.args);
        EXPECT_EQ(result.exitCode, int(ExitStatus::Extracted)) << result.loaderReport.toStdString();
        const QString extracted = c.windowSystem ? path("home/Corvalen Net/System") : system;
        EXPECT_TRUE(QFile::exists(extracted + QStringLiteral("/K7MHL.jpg")));

        const std::string report = result.loaderReport.toStdString();
        if (c.windowSystem) {
            EXPECT_THAT(report, HasSubstr("libsnapcrate_wizard.so"));
            EXPECT_THAT(report, HasSubstr("file=libQt6Widgets.so"));
        } else {
            EXPECT_THAT(report, HasSubstr("file=libc.so")) << "the loader reported nothing";
            EXPECT_THAT(report, Not(HasSubstr("libQt6")));
            EXPECT_THAT(report, Not(HasSubstr("libsnapcrate_wizard")));
        }
    }
}

TEST(WizardModule, AModuleThatCannotBeHadIsRefusedWithItsReason) {
    using corvalen::sfx::wizard::loadWizard;
    struct Case {
        const char* module;
        const char* reason;
    };
    const Case cases[] = {
        {"libno-such-snapcrate-wizard.so", "libno-such-snapcrate-wizard.so"},
        // A library without the entry: a module of another build, whose call may differ.
        {"libz.so.1", "has no corvalen_snapcrate_wizard_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const auto loaded = loadWizard(c.module);
        EXPECT_EQ(loaded.entry, nullptr);
        EXPECT_THAT(loaded.failure, HasSubstr(c.reason));
    }
}

} // namespace
