// A net run from the keyboard alone on the real program (Xvfb, xdotool): check-ins, the traffic
// count by its keys, a suggestion reached with Tab and taken with Enter, a question answered, and
// "73" through the File menu's access keys. Nothing is clicked and no window is given the focus by
// the test after the start: the program must hand the keyboard back itself. Also: what only the
// start needed is gone once the main window shows.
#include "platform/settings_store.h"
#include "qtx_on_display.h"
#include "settings/catalogue.h"
#include "support/station_files.h"

namespace corvalen {
namespace {

using testing::kEffectDeadline;
using testing::kExitDeadline;
using testing::member;
using testing::waitUntil;

class QtxKeyboardNetTest : public testing::QtxOnDisplay {
protected:
    void SetUp() override {
        QtxOnDisplay::SetUp();
        testing::writeStationFile(
            stationFile(), {member(testing::kNetControlCall, testing::kNetControlName, "", "BOISE"),
                            member("K7ABE", "ABE", "", "TWIN FALLS"),
                            member("N7BKR", "BAKER", "MON", "NAMPA"), member("K7QXJ", "JOY", "", "WEISER")});
    }

    void keys(const QStringList& names) {
        QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
        xdotool(arguments + names);
    }
    bool windowShown(const QString& title) {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         title})
                    .isEmpty();
    }
    // Waits for the question titled `title` to show and to have the keyboard, without giving it the
    // keyboard (it must take it itself); keys sent before that would go to the window under it.
    bool questionShown(const QString& title) {
        return waitUntil(
            [&] {
                const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), title})
                                       .section(QLatin1Char('\n'), 0, 0);
                return !id.isEmpty() && xdotool({QStringLiteral("getwindowfocus")}) == id;
            },
            kEffectDeadline);
    }
    QString sessionsFolder() const { return programFolder() + QStringLiteral("Sessions/"); }
};

// The splash and the update window are destroyed, not only hidden, once the main window shows (the
// splash as soon as the main window has the keyboard, for until then the keys typed go to it): a
// hidden window keeps its X window (and its memory) until it is destroyed.
TEST_F(QtxKeyboardNetTest, TheStartsOwnWindowsAreGoneOnceTheMainWindowShows) {
    start();
    ASSERT_FALSE(waitForMainWindowShown().isEmpty()) << programState();
    for (const char* title : {"^CORVALEN SECTION NET$", "^CORVALEN SECTION NET - UPDATES$"})
        EXPECT_TRUE(waitUntil(
            [&] {
                return xdotool({QStringLiteral("search"), QStringLiteral("--name"), QLatin1String(title)})
                    .isEmpty();
            },
            kEffectDeadline))
            << title << " is still there";
}

TEST_F(QtxKeyboardNetTest, AWholeNetFromTheKeyboardAlone) {
    start();
    // The window takes the keyboard itself: there is no window manager to hand it over.
    const QString window = waitForMainWindowShown();
    ASSERT_FALSE(window.isEmpty()) << programState();
    ASSERT_TRUE(
        waitUntil([&] { return xdotool({QStringLiteral("getwindowfocus")}) == window; }, kEffectDeadline))
        << "the main window did not take the keyboard" << programState();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(journal()); }, kEffectDeadline)); // W7NCS in
    typeLoggedCall("k7abe");
    typeLoggedCall("n7bkr");
    // Two more messages by Keypad +, one by F8, one taken back by Keypad -.
    keys({QStringLiteral("KP_Add"), QStringLiteral("KP_Add"), QStringLiteral("F8"),
          QStringLiteral("KP_Subtract")});

    // An unknown call; its suggestion is three Tabs away (the station list, UNKNOWN, SUGGEST).
    type("k7qxz");
    const qint64 before = journalSize();
    keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return journalSize() > before; }, kEffectDeadline))
        << "the suggestion was not checked in" << programState();

    // File > Open asks to save first; Escape answers Cancel. The window has the keyboard again.
    keys({QStringLiteral("alt+f"), QStringLiteral("o")});
    ASSERT_TRUE(questionShown(QStringLiteral("Session"))) << programState();
    keys({QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntil([&] { return !windowShown(QStringLiteral("Session")); }, kEffectDeadline));

    // "73" by the File menu: the session to today's file (the name offered), then to the report.
    keys({QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(questionShown(QStringLiteral("SAVE TO SESSIONS FOLDER")))
        << "the File menu did not open after the question" << programState();
    keys({QStringLiteral("alt+y")});
    ASSERT_TRUE(questionShown(QStringLiteral("Save As"))) << programState();
    keys({QStringLiteral("Return")});
    ASSERT_TRUE(questionShown(QStringLiteral("SAVE TO REPORT"))) << programState();
    keys({QStringLiteral("alt+y")});
    ASSERT_TRUE(qtx.waitForFinished(int(kExitDeadline.count()))) << programState();

    const QStringList files = QDir(sessionsFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    QFile session(sessionsFolder() + files.first());
    ASSERT_TRUE(session.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = session.readAll().split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0].trimmed(), "4");
    EXPECT_EQ(lines[1].trimmed(), "2"); // the traffic count
    EXPECT_TRUE(lines[3].startsWith(" W7NCS"));
    EXPECT_TRUE(lines[6].startsWith(" K7QXJ JOY"));

    const platform::IniSettingsStore stored(home.path() + QStringLiteral("/config/Velnix/Velnix.ini"));
    EXPECT_EQ(settings::read(stored, settings::kReportSessions), 5);
    EXPECT_EQ(settings::read(stored, settings::kReportTraffic), 8);
}

} // namespace
} // namespace corvalen
