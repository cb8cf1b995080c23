/*
 * Tests the reminder windows on a fixed 1280 by 1024 screen. The Christmas hand-over runs through
 * showChristmasWindowIfDue, with a ModalWatch that records and closes the modal window. The
 * Christmas, identification, holiday, about and memorial windows are built directly and checked
 * through their children's object names. Sound goes to a recording player, so the tests compare
 * the paths that would have played. Several tests save screenshots into the test output folder.
 */
#include "modal_watch.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "reminders/ui/christmas_window.h"
#include "reminders/ui/holiday_notice.h"
#include "reminders/ui/identification_reminder.h"
#include "reminders/ui/info_windows.h"
#include "settings/catalogue.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace corvalen::reminders {
namespace {

const QSize kScreen(1280, 1024);

// Renders the widget as it now looks into an image under the test output folder; the result of the
// save is not checked.
void saveShot(QWidget& w, const char* name) {
    w.grab().save(testing::testOutputFolder() + QLatin1Char('/') + QLatin1String(name));
}

// Each test gets its own temporary home, store and recording player. The constructor marks the
// first run as done so that the Christmas plan chooses between songs.
struct ChristmasHandOver : ::testing::Test {
    ChristmasHandOver() {
        EXPECT_TRUE(settings::write(store, settings::kFirstTime, QStringLiteral("FALSE")));
    }

    // One start on `day`: what the Christmas window showed, if it opened.
    struct Seen {
        bool opened = false;
        QString closingTimer;
        int closingMs = 0;
    };
    // The watch lives only for this call. While the window is open, it reads which closing timer
    // is running, then rejects the window so the call can return. If no window opens, seen keeps
    // its defaults.
    Seen startOn(QDate day) {
        Seen seen;
        testing::ModalWatch watch([&](QDialog* d) {
            seen.opened = d->objectName() == QLatin1String("frmXmas");
            // Only one timer is expected to run; if both did, the later name in the list would be
            // the one recorded.
            for (const char* name : {"Timer1", "Timer2"}) {
                auto* t = d->findChild<QTimer*>(QLatin1String(name));
                if (t && t->isActive()) {
                    seen.closingTimer = QLatin1String(name);
                    seen.closingMs = t->interval();
                }
            }
        });
        EXPECT_TRUE(showChristmasWindowIfDue({store, sound, home.folders.dataFolder, day, kScreen}));
        return seen;
    }

    testing::TempHome home;
    platform::IniSettingsStore store{home.folders.configFile};
    platform::RecordingSoundPlayer sound;
};

TEST_F(ChristmasHandOver, OutsideChristmasWeekGoesStraightOn) {
    EXPECT_FALSE(startOn(QDate(2026, 12, 18)).opened);
    EXPECT_FALSE(startOn(QDate(2026, 12, 26)).opened);
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_TRUE(settings::storedText(store, settings::kChristmasSong).isEmpty());
}

// 19 December plays home.wav with Timer1 at 24500 ms. 25 December then plays merryxmas.wav with
// Timer2 at 15500 ms, because the first start stored song "2".
TEST_F(ChristmasHandOver, SongsAndWindowTimesAlternate) {
    const Seen first = startOn(QDate(2026, 12, 19));
    const Seen second = startOn(QDate(2026, 12, 25));
    EXPECT_TRUE(first.opened);
    EXPECT_EQ(first.closingTimer, QStringLiteral("Timer1"));
    EXPECT_EQ(first.closingMs, 24500);
    EXPECT_TRUE(second.opened);
    EXPECT_EQ(second.closingTimer, QStringLiteral("Timer2"));
    EXPECT_EQ(second.closingMs, 15500);
    EXPECT_EQ(sound.played, QStringList({home.folders.dataFolder + QStringLiteral("home.wav"),
                                         home.folders.dataFolder + QStringLiteral("merryxmas.wav")}));
}

TEST_F(ChristmasHandOver, AnUnknownSongNumberActsAsTheFirst) {
    // Writes the raw key so that a number outside 1 and 2 reaches the plan; it is treated as song
    // 1, and "2" is stored for next time.
    ASSERT_TRUE(store.save(QStringLiteral("Xmas"), QStringLiteral("Song"), QStringLiteral("7")));
    EXPECT_EQ(startOn(QDate(2026, 12, 21)).closingTimer, QStringLiteral("Timer1"));
    EXPECT_EQ(settings::storedText(store, settings::kChristmasSong), QStringLiteral("2"));
}

TEST(ChristmasWindow, FramesCycleFiveTimesASecondAndItsTimerClosesIt) {
    testing::TempHome home;
    ChristmasPlan plan{true, QStringLiteral("merryxmas.wav"), 15500, QStringLiteral("1")};
    ChristmasWindow w(plan, home.folders.dataFolder, kScreen);
    auto* animation = w.findChild<QTimer*>(QStringLiteral("TimeXmas"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->interval(), 200);
    auto* picture = w.findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_FALSE(picture->pixmap().isNull()); // drawn frames stand in for the missing pictures
    // Frames step 0, 1, 2 and then wrap to 0, one step per 200 ms timeout. Each spy is created
    // before its wait, so only a timeout after that point counts.
    std::vector<int> frames{w.shownFrame()};
    for (int i = 0; i < 4; ++i) {
        QSignalSpy tick(animation, &QTimer::timeout);
        ASSERT_TRUE(testing::waitUntil([&] { return !tick.isEmpty(); }));
        frames.push_back(w.shownFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1}));
    w.show();
    saveShot(w, "frmXmas.png");

    auto* closing = w.findChild<QTimer*>(QStringLiteral("Timer2"));
    ASSERT_TRUE(closing->isActive());
    EXPECT_FALSE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    closing->start(1); // the same timer, made short so the test need not wait 15.5 s
    EXPECT_TRUE(testing::waitUntil([&] { return !w.isVisible(); }));
}

TEST(ChristmasWindow, PicturesInTheDataFolderReplaceTheDrawnFrames) {
    testing::TempHome home;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The shown pixmap's 40 by 30 size proves that this file was used instead of a drawn frame.
    ASSERT_TRUE(red.save(home.folders.dataFolder + QStringLiteral("Xmas-0.gif"), "PNG"));
    ChristmasWindow w({true, QStringLiteral("home.wav"), 24500, {}}, home.folders.dataFolder, kScreen);
    const QPixmap shown = w.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap();
    EXPECT_EQ(shown.size(), QSize(40, 30));
}

TEST(IdentificationReminder, EndsWhenTheChecksStopDuringIt) {
    QWidget frame;
    auto* idLabel = new QLabel(QStringLiteral("ID TIME"), &frame);
    QTimer checks;
    // The fixed clock sits at 06:19:00, a slot start, so the first check starts the reminder.
    platform::FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(6, 19, 0)));
    platform::RecordingSoundPlayer sound;
    IdentificationReminder reminder(&checks, idLabel, clock, sound, QStringLiteral("IDTime.wav"), kScreen);
    std::vector<bool> blinking;
    QObject::connect(&reminder, &IdentificationReminder::blinkingChanged,
                     [&](bool on) { blinking.push_back(on); });
    frame.show();
    checks.start();
    reminder.check();
    ASSERT_TRUE(reminder.blinkTimer()->isActive());
    // Stopping the timer that drives the checks must still end the reminder: blinking turns on,
    // then off once, and the ID label is hidden.
    checks.stop(); // the net went to another station
    ASSERT_TRUE(testing::waitUntil([&] { return !reminder.blinkTimer()->isActive(); }));
    EXPECT_EQ(blinking, (std::vector<bool>{true, false})); // the status line comes back
    EXPECT_FALSE(idLabel->isVisible());
}

TEST(HolidayNotice, ShowsItsTextCentredAndOkClosesIt) {
    HolidayNotice n(QStringLiteral("DAYLIGHT SAVINGS TIME CHANGE"),
                    QStringLiteral("REMIND THE NET TO SET THEIR CLOCK BACK ONE HOUR TONIGHT!!"), kScreen);
    n.show();
    saveShot(n, "frmHoliday.png");
    EXPECT_EQ(n.objectName(), QStringLiteral("frmHoliday"));
    EXPECT_EQ(n.findChild<QLabel*>(QStringLiteral("Label1"))->font().family(),
              QStringLiteral("Gentium Book Basic"));
    // The window's centre must be within one pixel of the screen's centre, to allow for integer
    // halving of odd sizes.
    EXPECT_NEAR(n.x() + n.width() / 2, kScreen.width() / 2, 1);
    EXPECT_NEAR(n.y() + n.height() / 2, kScreen.height() / 2, 1);
    QTest::mouseClick(n.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(n.isVisible());
}

TEST(InfoWindows, AboutAndMemorialShowTheirCaptionsAndOkOnlyCloses) {
    testing::TempHome home;
    AboutWindow about(QStringLiteral("7.8.4"), kScreen);
    about.show();
    saveShot(about, "frmAbout.png");
    EXPECT_EQ(about.windowTitle(), QStringLiteral("QTX NET - ABOUT"));
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());

    MemorialWindow memorial(home.folders.systemFolder, kScreen);
    // The spy confirms that OK emits okPressed exactly once, as well as hiding the window.
    QSignalSpy ok(&memorial, &MemorialWindow::okPressed);
    memorial.show();
    saveShot(memorial, "frmTollan.png");
    EXPECT_EQ(memorial.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("IN MEMORIAL"));
    EXPECT_FALSE(memorial.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());
    QTest::mouseClick(memorial.findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    EXPECT_FALSE(memorial.isVisible());
    EXPECT_EQ(ok.count(), 1);
}

} // namespace
} // namespace corvalen::reminders
