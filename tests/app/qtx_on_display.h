#pragma once

// The real program on a virtual X display (Xvfb), over a home of its own prepared as an operator's
// on an ordinary day, driven the way an operator drives it: xdotool types into the focused window.
#include "session/session_journal.h"
#include "support/program_environment.h"
#include "support/virtual_display.h"
#include "support/wait.h"

#include <chrono>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <utility>

namespace corvalen::testing {

// The splash alone stands for 5 s; a loaded 2-core machine may take several times that to get the
// main window up.
inline constexpr std::chrono::milliseconds kWindowDeadline{60'000};
// One check-in or click: a record write with its sync and a repaint; slow disks and a loaded
// machine are given ample room.
inline constexpr std::chrono::milliseconds kEffectDeadline{20'000};
inline constexpr std::chrono::milliseconds kExitDeadline{30'000};
inline const QString kTypingDelayMs = QStringLiteral("15");
inline const QString kMainWindow = QStringLiteral("Corvalen Net Version");

// Today's net control on every weekday, so the net starts the same on any day.
inline const char* const kNetControlName = "NORA";
inline const char* const kNetControlCall = "W7NCS";

// One operator's program: a display, a home and the process, with the means to drive them. A
// test that runs several positions holds one of these for each.
class QtxProgram {
public:
    QtxProgram() = default;
    QtxProgram(const QtxProgram&) = delete;
    QtxProgram& operator=(const QtxProgram&) = delete;
    ~QtxProgram() { stop(); }

    // Prepares the home (a fatal failure when it cannot be).
    void prepare() {
        ASSERT_FALSE(display.name().isEmpty())
            << "Xvfb did not start (scripts/ensure-deps.sh --tests installs it): "
            << display.error().toStdString();
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/config/Velnix")));
        ASSERT_TRUE(QDir().mkpath(versionFolder()));
        // The distribution server is an empty folder: every start-up download finds nothing, so
        // nothing is offered and nothing replaces the station file.
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/server")));
        QFile ini(home.path() + QStringLiteral("/config/Velnix/Velnix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Not a first run; the callsign service's login is not offered; the operator is neither
        // today's net control (no "ID TIME", no report reminder) nor the database maintainer (no
        // upload at the end). Today's net control is checked in by itself as the first line, and a
        // suggestion is checked in when clicked. The search frame does not flash, so the
        // screenshots that find the suggestion see only the lists change.
        QByteArray text =
            "[First]\nFirstime=FALSE\n"
            "[Options]\nDisable_AI=False\nDisable_WindowFlash=True\nDisableBirthdaySound=True\n"
            "[Settings]\nchkNoShow=1\nUser Name=ANN\nUser Call=N2XYZ\nNetMgr=ABE\nNetMgrCall=K7ABE\n"
            "[Report]\nSessions=4\nCheckins=57\nTraffic=6\n"
            "[Server]\nBaseURL=" +
            home.path().toUtf8() + "/server/\n";
        for (const auto& [section, value] :
             {std::pair{"[NetCtl]\n", kNetControlName}, std::pair{"[NetCtlCall]\n", kNetControlCall}}) {
            text += section;
            for (const char* day :
                 {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
                text += QByteArray(day) + '=' + value + '\n';
        }
        ini.write(text);
        ini.close();
    }
    void stop() {
        qtx.kill();
        qtx.waitForFinished();
    }

    QString programFolder() const { return home.path() + QStringLiteral("/Corvalen Net/"); }
    QString versionFolder() const { return programFolder() + QStringLiteral("Version 5/"); }
    QString stationFile() const { return versionFolder() + QStringLiteral("qtx.dat"); }
    QString journal() const { return programFolder() + QStringLiteral("session.journal"); }
    QString settingsFile() const { return home.path() + QStringLiteral("/config/Velnix/Velnix.ini"); }
    // Adds to the settings prepare() wrote (a fatal failure when it cannot).
    void addSettings(const QByteArray& text) {
        QFile ini(settingsFile());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(text);
    }
    QByteArray programLog() const {
        QFile f(home.path() + QStringLiteral("/data/Brenlow Software/Qtx.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    qint64 journalSize() const { return QFileInfo(journal()).size(); }
    // The calls of the list the window shows, in its order, as its session journal keeps them
    // (a test that asks links corvalen_session).
    QStringList journalCalls() const {
        QStringList calls;
        for (const session::CheckInLine& line : session::SessionJournal::replayFile(journal()).session.lines)
            calls << line.call;
        return calls;
    }

    // Starts the program with `arguments`; `extra` adds to (or overrides) the environment it is given.
    void start(const QProcessEnvironment& extra = {}, const QStringList& arguments = {}) {
        QProcessEnvironment env = programEnvironment(display.name(), home.path());
        // The window system's libraries keep caches until exit; leaks of the program's own code are
        // looked for by the tests that run its windows in-process.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        qtx.setProcessEnvironment(env);
        qtx.start(QStringLiteral(QTX_PROGRAM), arguments);
        ASSERT_TRUE(qtx.waitForStarted());
    }

    QByteArray run(const QString& program, const QStringList& arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        p.waitForFinished(10'000);
        lastToolError = QString::fromLocal8Bit(p.readAllStandardError());
        return p.readAllStandardOutput();
    }
    QString xdotool(const QStringList& arguments) {
        return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments)).trimmed();
    }

    std::string programState() {
        return "; Qtx running: " + std::to_string(qtx.state() == QProcess::Running) +
               ", its errors: " + qtx.readAllStandardError().toStdString() +
               "; xdotool: " + lastToolError.toStdString();
    }

    // Waits for a visible window whose title holds `title`, gives it the keyboard and waits until
    // it has it.
    QString focusWindow(const QString& title, std::chrono::milliseconds deadline = kEffectDeadline) {
        QString id;
        const bool shown = waitUntil(
            [&] {
                id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), title})
                         .section(QLatin1Char('\n'), 0, 0);
                return !id.isEmpty();
            },
            deadline);
        EXPECT_TRUE(shown) << "no window " << title.toStdString() << programState();
        if (!shown)
            return {};
        const bool focused = waitUntil([&] {
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
            return xdotool({QStringLiteral("getwindowfocus")}) == id;
        });
        EXPECT_TRUE(focused) << "window " << title.toStdString() << " did not take the keyboard"
                             << programState();
        return focused ? id : QString();
    }

    // Waits for the main window to show and returns its id (empty when it did not). The windows of
    // certain days (a holiday's eve, the eve of a clock change, Christmas week) come before it and
    // wait for the operator; they are closed as an operator closes them, so the net runs the same on
    // any day.
    QString waitForMainWindowShown() {
        const QStringList daysWindows{QStringLiteral("HOLIDAY NOTICE"),
                                      QStringLiteral("DAYLIGHT SAVINGS TIME CHANGE"),
                                      QStringLiteral("MERRY CHRISTMAS")};
        const auto visible = [&](const QString& title) {
            return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), title})
                .section(QLatin1Char('\n'), 0, 0);
        };
        QString id;
        waitUntil(
            [&] {
                id = visible(kMainWindow);
                if (!id.isEmpty())
                    return true;
                for (const QString& title : daysWindows)
                    if (const QString day = visible(title); !day.isEmpty()) {
                        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), day});
                        xdotool({QStringLiteral("key"), QStringLiteral("--window"), day,
                                 QStringLiteral("Escape")});
                    }
                return false;
            },
            kWindowDeadline);
        return id;
    }
    // The main window, given the keyboard.
    QString waitForMainWindow() {
        (void)waitForMainWindowShown();
        return focusWindow(kMainWindow);
    }

    void type(const char* call) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), kTypingDelayMs, QLatin1String(call)});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }
    // A call that is logged: its check-in reaches the journal before the next key is typed.
    void typeLoggedCall(const char* call) {
        const qint64 before = journalSize();
        type(call);
        ASSERT_TRUE(waitUntil([&] { return journalSize() > before; }, kEffectDeadline))
            << call << " was not logged" << programState();
    }
    // Answers the open question box titled `title` with the button of access key `key`.
    void answer(const QString& title, const char* key) {
        ASSERT_FALSE(focusWindow(title).isEmpty());
        xdotool({QStringLiteral("key"), QLatin1String(key)});
    }

    QString lastToolError;
    testing::VirtualDisplay display;
    QTemporaryDir home;
    QProcess qtx;
    QString mainWindow;
};

// Each test writes its own station file (stationFile()) in its SetUp, after this one's.
class QtxOnDisplay : public ::testing::Test, public QtxProgram {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { stop(); }
};

} // namespace corvalen::testing
