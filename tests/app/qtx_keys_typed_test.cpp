// Keys typed into the real program on a virtual X display (Xvfb, xdotool), as fast as a barcode
// reader or a keyer sends them: calls ended by each of the line-end keys at 1 to 150 ms a key, and
// calls typed onto the splash, with and without a window manager. A call counts as logged when its
// station's record on the disk carries today's check-in date.
#include "qtx_on_display.h"
#include "support/station_files.h"

#include <QDate>

namespace corvalen {
namespace {

using testing::kEffectDeadline;
using testing::waitUntil;

// The members K7AA, K7AB, ... after today's net control: as many as a test types.
QStringList membersCalls(int count) {
    QStringList calls;
    for (int i = 0; i < count; ++i)
        calls.append(QStringLiteral("K7%1%2").arg(QChar(u'A' + i / 26)).arg(QChar(u'A' + i % 26)));
    return calls;
}

class QtxKeysTypedTest : public testing::QtxOnDisplay {
protected:
    static constexpr int kMembers = 50;

    void SetUp() override {
        QtxOnDisplay::SetUp();
        QList<stations::StationRecord> records{
            testing::member(testing::kNetControlCall, testing::kNetControlName)};
        for (const QString& call : membersCalls(kMembers))
            records.append(testing::member(call.toLatin1().constData(), "MEMBER"));
        testing::writeStationFile(stationFile(), records);
    }

    // The calls among `calls` whose record does not (yet) carry today's check-in date.
    QStringList notLogged(const QStringList& calls) {
        const QByteArray today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")).toLatin1();
        const QStringList all = membersCalls(kMembers);
        QStringList missing;
        for (const QString& call : calls)
            if (testing::recordOnDisk(stationFile(), int(all.indexOf(call)) + 2).mid(62, 10) != today)
                missing.append(call);
        return missing;
    }
    // Waits until every one of `calls` is logged; the ones that are not when the wait ends.
    QStringList waitForLogged(const QStringList& calls) {
        waitUntil([&] { return notLogged(calls).isEmpty(); }, kEffectDeadline);
        return notLogged(calls);
    }

    // Waits for the splash to show with the keyboard (it takes it itself; no key is typed before).
    bool splashHasTheKeyboard() {
        return waitUntil(
            [&] {
                return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}) ==
                       QStringLiteral("CORVALEN SECTION NET");
            },
            testing::kWindowDeadline);
    }

    // The keys of `call` ended by `end` (xdotool's name of the key), as xdotool's key command
    // names them.
    static QStringList keysOf(const QString& call, const QString& end) {
        QStringList keys;
        for (const QChar c : call.toLower())
            keys.append(c);
        keys.append(end);
        return keys;
    }
    // Presses and releases `keys` in one burst, `delayMs` from one to the next; xdotool sends them
    // to the window that has the keyboard.
    bool press(const QStringList& keys, int delayMs) {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        xdotool.setProcessEnvironment(env);
        xdotool.start(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + keys);
        return testing::waitForExit(xdotool,
                                    std::chrono::milliseconds(keys.size() * (delayMs + 100) + 10'000)) &&
               xdotool.exitCode() == 0;
    }
};

struct LineEnd {
    const char* name;
    const char* key; // xdotool's name for it ("Linefeed" is what its type command sends for "\n")
};

class QtxLineEndTest : public QtxKeysTypedTest, public ::testing::WithParamInterface<LineEnd> {};

// Ten calls in one burst at each of five speeds, each call ended by the key of the case: all fifty
// are logged, none lost and none run into the next.
TEST_P(QtxLineEndTest, EveryCallOfABurstIsLoggedAtAnySpeed) {
    start();
    ASSERT_TRUE(splashHasTheKeyboard()) << programState();
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")}); // no need to wait for it
    ASSERT_FALSE(waitForMainWindow().isEmpty()) << programState();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(journal()); }, kEffectDeadline)); // W7NCS in
    const QStringList calls = membersCalls(kMembers);
    int next = 0;
    for (const int delayMs : {1, 5, 15, 40, 150}) {
        QStringList burst;
        QStringList keys;
        for (int i = 0; i < kMembers / 5; ++i, ++next) {
            burst.append(calls[next]);
            keys += keysOf(calls[next], QLatin1String(GetParam().key));
        }
        ASSERT_TRUE(press(keys, delayMs));
        EXPECT_EQ(waitForLogged(burst), QStringList()) << delayMs << " ms a key" << programState();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, QtxLineEndTest,
                         ::testing::Values(LineEnd{"Linefeed", "Linefeed"}, LineEnd{"CtrlJ", "ctrl+j"},
                                           LineEnd{"Return", "Return"}, LineEnd{"KeypadEnter", "KP_Enter"}),
                         [](const ::testing::TestParamInfo<LineEnd>& info) { return info.param.name; });

struct SplashCase {
    const char* name;
    bool windowManager;
    bool keyFirst; // a key that only ends the splash's wait, then a burst of three calls
};

class QtxSplashKeysTest : public QtxKeysTypedTest, public ::testing::WithParamInterface<SplashCase> {};

// Typed onto the splash as soon as it shows: the first letter ends its wait and begins the call,
// and every key after it, typed while the main window loads, reaches the call box in order.
TEST_P(QtxSplashKeysTest, EveryCallTypedOnTheSplashIsLogged) {
    if (GetParam().windowManager) {
        const QString error = display.startWindowManager();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    start();
    ASSERT_TRUE(splashHasTheKeyboard()) << programState();
    const QStringList calls = GetParam().keyFirst ? membersCalls(4).mid(1) : membersCalls(1);
    QStringList keys;
    if (GetParam().keyFirst)
        keys.append(QStringLiteral("space"));
    for (const QString& call : calls)
        keys += keysOf(call, QStringLiteral("Return"));
    ASSERT_TRUE(press(keys, 15));
    EXPECT_EQ(waitForLogged(calls), QStringList()) << programState();
}

INSTANTIATE_TEST_SUITE_P(Starts, QtxSplashKeysTest,
                         ::testing::Values(SplashCase{"CallOnTheSplash", false, false},
                                           SplashCase{"KeyThenBurst", false, true},
                                           SplashCase{"CallOnTheSplashWithWindowManager", true, false},
                                           SplashCase{"KeyThenBurstWithWindowManager", true, true}),
                         [](const ::testing::TestParamInfo<SplashCase>& info) { return info.param.name; });

} // namespace
} // namespace corvalen
