// The real program on a real X server (Xvfb), driven the way an operator drives it (xdotool types
// into the focused window): a net killed mid-way is offered back at the next start.
#include "session/session_journal.h"
#include "support/station_files.h"
#include "support/virtual_display.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace corvalen {
namespace {

using testing::waitForExit;
using testing::waitUntil;

class QtxCrashRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.name().isEmpty())
            << "Xvfb did not start (scripts/ensure-deps.sh --tests installs it)";
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/config/Velnix")));
        ASSERT_TRUE(QDir().mkpath(versionFolder()));
        QFile ini(home.path() + QStringLiteral("/config/Velnix/Velnix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Not a first run (the operator's name and call are known), today's net control is not
        // checked in by itself, and the callsign service's login is not offered.
        ini.write("[First]\nFirstime=FALSE\n[Options]\nDisable_AI=True\n[Settings]\nchkNoShow=1\n"
                  "User Name=ANN\nUser Call=N2XYZ\n");
        ini.close();
        testing::writeStationFile(versionFolder() + QStringLiteral("qtx.dat"),
                                  {testing::member("K1ABC", "BOB"), testing::member("N2XYZ", "ANN"),
                                   testing::member("W4NC", "NED"), testing::member("K5ABD", "ABE")});
    }
    void TearDown() override {
        qtx.kill();
        qtx.waitForFinished();
    }

    QString versionFolder() const { return home.path() + QStringLiteral("/Corvalen Net/Version 5/"); }
    QString journal() const { return home.path() + QStringLiteral("/Corvalen Net/session.journal"); }
    QStringList journalLines() const {
        QStringList texts;
        for (const session::CheckInLine& line : session::SessionJournal::replayFile(journal()).session.lines)
            texts.append(session::lineText(line));
        return texts;
    }

    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        // The window system's libraries keep caches until exit; leaks of the program's own code are
        // looked for by the tests that run its windows in-process.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        qtx.setProcessEnvironment(env);
        qtx.start(QStringLiteral(QTX_PROGRAM), {});
        ASSERT_TRUE(qtx.waitForStarted());
    }

    QString xdotool(const QStringList& arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished(10'000);
        lastXdotoolError = QString::fromLocal8Bit(p.readAllStandardError());
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // Waits for a window whose title holds `title` and gives it the keyboard.
    void focusWindow(const QString& title) {
        QString id;
        ASSERT_TRUE(waitUntil([&] {
            id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          title})
                     .section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        })) << "no window "
            << title.toStdString() << "; windows: "
            << xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")})
                   .toStdString()
            << "; Qtx running: " << (qtx.state() == QProcess::Running) << " exit " << qtx.exitCode()
            << " err: " << qtx.readAllStandardError().toStdString()
            << " xdotool: " << lastXdotoolError.toStdString();
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    }

    void typeCall(const char* call) {
        xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QLatin1String(call)});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    QString lastXdotoolError;
    testing::VirtualDisplay display;
    QTemporaryDir home;
    QProcess qtx;
};

TEST_F(QtxCrashRestoreTest, AKilledNetComesBackWithItsDuplicatesAndAnOrderlyEndLeavesNothing) {
    start();
    focusWindow(QStringLiteral("Corvalen Net"));
    for (const char* call : {"k1abc", "n2xyz", "w4nc"})
        typeCall(call);
    ASSERT_TRUE(waitUntil([&] { return journalLines().size() == 3; }));
    qtx.kill(); // SIGKILL: no close, no "73"
    qtx.waitForFinished();

    start();
    focusWindow(QStringLiteral("SESSION NOT ENDED"));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")}); // Yes, the default
    focusWindow(QStringLiteral("Corvalen Net"));
    typeCall("n2xyz"); // already in the restored net: a duplicate, not a fourth line
    typeCall("k5abd");
    ASSERT_TRUE(waitUntil([&] { return journalLines().size() == 4; }));
    EXPECT_EQ(journalLines(), (QStringList{QStringLiteral(" K1ABC BOB   "), QStringLiteral(" N2XYZ ANN   "),
                                           QStringLiteral(" W4NC NED   "), QStringLiteral(" K5ABD ABE   ")}));
    qtx.kill();
    qtx.waitForFinished();

    start();
    focusWindow(QStringLiteral("SESSION NOT ENDED"));
    xdotool({QStringLiteral("key"), QStringLiteral("alt+n")}); // No: an empty net
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(journal()); }));
    focusWindow(QStringLiteral("Corvalen Net"));
    typeCall("n2xyz");
    ASSERT_TRUE(waitUntil([&] { return journalLines() == QStringList{QStringLiteral(" N2XYZ ANN   ")}; }));

    // "73" by the keyboard: File, Exit; not saved, not to the report.
    xdotool({QStringLiteral("key"), QStringLiteral("alt+f"), QStringLiteral("x")});
    focusWindow(QStringLiteral("SAVE TO SESSIONS FOLDER"));
    xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
    focusWindow(QStringLiteral("SAVE TO REPORT"));
    xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
    ASSERT_TRUE(waitForExit(qtx));
    EXPECT_EQ(qtx.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qtx.exitCode(), 0) << qtx.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(journal()));
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window is made ready while the splash waits, but nothing of its load happens before the
// hand-over: a start killed during the splash leaves the station file and the journal as they were,
// and the question about the unfinished net comes once the splash has gone, never beside it.
TEST_F(QtxCrashRestoreTest, AStartKilledDuringTheSplashChangesNothingAndItsQuestionComesAfterIt) {
    const QString stationFile = versionFolder() + QStringLiteral("qtx.dat");
    testing::writeStationFile(stationFile,
                              {testing::member("K1ABC", "BOB", "", "", "1/5/2026")}); // rewritten by a load
    {
        session::SessionJournal journal(this->journal());
        session::SessionState s;
        s.lines = {session::lineFromText(QStringLiteral(" K1ABC BOB   "), 1)};
        ASSERT_TRUE(journal.record({session::SessionChange::Kind::Replaced, 0, 0, {}, s}, s).ok());
    }
    const QByteArray stations = bytesOf(stationFile);
    const QByteArray journalBytes = bytesOf(journal());
    const auto shown = [&](const char* title) {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QLatin1String(title)})
                    .isEmpty();
    };

    // The main window's own X window, made ahead and not shown: of the program's windows, the one
    // off the screen at least as wide as the main window is at its narrowest.
    const auto mainWindowMadeAhead = [&] {
        const auto windows = [&](bool onlyVisible) {
            QStringList arguments{QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("Qtx")};
            if (onlyVisible)
                arguments.insert(1, QStringLiteral("--onlyvisible"));
            return xdotool(arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        const QStringList visible = windows(true);
        for (const QString& id : windows(false)) {
            const QString geometry =
                xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
            const int width =
                geometry.section(QStringLiteral("WIDTH="), 1).section(QLatin1Char('\n'), 0, 0).toInt();
            if (!visible.contains(id) && width >= 900)
                return true;
        }
        return false;
    };

    start();
    // The main window is made ready before the splash shows, or while it waits.
    ASSERT_TRUE(waitUntil([&] { return shown("CORVALEN SECTION NET") && mainWindowMadeAhead(); }));
    EXPECT_FALSE(shown("SESSION NOT ENDED"));
    qtx.kill();
    qtx.waitForFinished();
    EXPECT_EQ(bytesOf(stationFile), stations);
    EXPECT_EQ(bytesOf(journal()), journalBytes);

    start();
    focusWindow(QStringLiteral("CORVALEN SECTION NET"));
    xdotool({QStringLiteral("key"), QStringLiteral("space")});
    focusWindow(QStringLiteral("SESSION NOT ENDED"));
    EXPECT_FALSE(shown("CORVALEN SECTION NET"));
}

} // namespace
} // namespace corvalen
