/*
 * Drives the main window through MainWindowFixture on fixed dates to check its reminders: the list
 * of today's birthdays and its tune, the holiday-eve notice, the identification flash for today's
 * net control, and the About window. Each test builds its own fixture and seeds the station file
 * or settings first, then opens the window, because the window reads them as it loads. Sounds are
 * checked by counting a file's path among the fixture's recorded plays. Dialogs raised while the
 * window opens are caught by a ModalWatch, so no test waits on a user.
 */
#include "main_window_fixture.h"
#include "reminders/modal_watch.h"
#include "reminders/ui/identification_reminder.h"
#include "session/ui/status_line.h"
#include "support/wait.h"

#include <QApplication>
#include <QMenuBar>
#include <QSignalSpy>

namespace corvalen::testing {
namespace {

// Joins a screenshot name onto the test output folder with a single slash, so pictures of a run
// land together.
QString shotPath(const char* name) {
    return testOutputFolder() + QLatin1Char('/') + QLatin1String(name);
}

// Builds a member in town "TOWN" with the birthday text exactly as given, so well-formed and
// malformed birthdays can sit in one station file.
stations::StationRecord withBirthday(const char* call, const char* name, const char* birthday) {
    stations::StationRecord r = member(call, name, "", "TOWN");
    r.birthday = QLatin1String(birthday);
    return r;
}

// ---- today's birthdays and the tune -------------------------------------------------------

struct TuneCase {
    // Printed on a failed expectation, to tell the cases apart.
    const char* what;
    bool firstRun;
    bool soundDisabled;
    bool anyBirthday;
    // How many times the birthday tune is expected to play over the whole test.
    int tunes;
};

class BirthdayTune : public ::testing::TestWithParam<TuneCase> {};

TEST_P(BirthdayTune, PlaysOnceAtTheFirstFocusWhenDue) {
    const TuneCase& c = GetParam();
    // On 8 December two of the stored birthdays match; on 9 December none does.
    MainWindowFixture f(c.anyBirthday ? QDate(2026, 12, 8) : QDate(2026, 12, 9));
    // As the expected lst2 shows, "12-08" and "12-8" both count for 8 December, while "AB-CD" and
    // "3-4" never appear.
    writeStationFile(f.home.folders.stationFile(),
                     {withBirthday("W1AAA", "ANN", "12-08"), withBirthday("W1BBB", "BOB", "AB-CD"),
                      withBirthday("W1CCC", "CAL", "3-4"), withBirthday("W1DDD", "DEE", "12-8")});
    // The first-run case skips this call, and its expected tune count is zero even with birthdays
    // due.
    if (!c.firstRun)
        f.afterFirstRun(true);
    // The switch is stored as the text "True" or "False".
    f.storeText(settings::kDisableBirthdaySound, c.soundDisabled ? "True" : "False");
    app::MainWindow& w = f.open();
    if (c.anyBirthday)
        EXPECT_EQ(f.lines("lst2"),
                  QStringList({QStringLiteral(" W1AAA ANN TOWN"), QStringLiteral(" W1DDD DEE TOWN")}));
    else
        EXPECT_TRUE(f.lines("lst2").isEmpty());

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* callBox = f.child<QLineEdit>("TxtChkin");
    // Focus goes to lst1 and back to the call box twice, so the box gains focus twice. No case
    // expects more than one tune, which shows that a second focus does not play it again.
    for (int entry = 0; entry < 2; ++entry) { // leave the box and come back
        f.child<QWidget>("lst1")->setFocus();
        callBox->setFocus();
        QApplication::processEvents();
    }
    // Only plays of this exact path are counted, so other sounds cannot change the result.
    EXPECT_EQ(f.sound.played.count(f.home.folders.dataFolder + QStringLiteral("HappyBirthday.wav")), c.tunes)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Runs, BirthdayTune,
                         ::testing::Values(TuneCase{"second run", false, false, true, 1},
                                           TuneCase{"first run", true, false, true, 0},
                                           TuneCase{"switched off", false, true, true, 0},
                                           TuneCase{"nobody's birthday", false, false, false, 0}));

// ---- clock-change and holiday notices -------------------------------------------------------

struct Notice {
    QString caption;
    QString text;
};

// Opens the window while a ModalWatch records each dialog's caption and Label1 text in the order
// they appear. When a name is given, every dialog is also saved as that screenshot.
std::vector<Notice> noticesOpening(MainWindowFixture& f, const char* shot = nullptr) {
    std::vector<Notice> seen;
    ModalWatch watch([&](QDialog* d) {
        if (shot)
            d->grab().save(shotPath(shot));
        seen.push_back({d->windowTitle(), d->findChild<QLabel*>(QStringLiteral("Label1"))->text()});
    });
    f.open();
    return seen;
}

// The clock-change notice is the splash's (the start-up sequence's tests); the main window's load
// shows only the holiday eve.
TEST(StartNotices, TheMainWindowShowsNoClockChangeNotice) {
    MainWindowFixture f(QDate(2026, 10, 31));
    writeStationFile(f.home.folders.stationFile(), {member("W1AAA", "ANN")});
    // No dialog at all is expected while the window opens on this date, and the member count still
    // shows the single member.
    EXPECT_TRUE(noticesOpening(f).empty());
    EXPECT_EQ(f.child<QLabel>("lblMembers")->text(), QStringLiteral("1"));
}

TEST(StartNotices, HolidayEveGreetsTodaysNetControl) {
    // The expected text names Memorial Day as tomorrow.
    MainWindowFixture f(QDate(2026, 5, 24));
    f.setNetControlToday(QStringLiteral("ANN"), QStringLiteral("W1AAA"));
    const std::vector<Notice> seen = noticesOpening(f, "frmHoliday-memorial.png");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("HOLIDAY NOTICE"));
    EXPECT_EQ(seen[0].text, QStringLiteral("GOOD MORNING ANN\nTOMORROW IS MEMORIAL DAY!!!\n"
                                           "PLEASE REMIND EVERYONE THAT THE NET WILL START AT 7AM"));

    // On each of these dates, with no net control set, opening raises no notice. Every date gets a
    // fresh fixture.
    for (const QDate day : {QDate(2026, 5, 31), QDate(2027, 5, 23), QDate(2026, 7, 3), QDate(2027, 12, 24),
                            QDate(2028, 11, 23)}) {
        MainWindowFixture none(day);
        EXPECT_TRUE(noticesOpening(none).empty()) << day.toString(Qt::ISODate).toStdString();
    }
}

// ---- identification reminder ---------------------------------------------------------------

struct Identification {
    // The user call W1AAA matches today's net control and W1ZZZ does not. The screen defaults to
    // 1280 by 1024.
    explicit Identification(bool userIsNetControl, QSize screen = QSize(1280, 1024)) {
        f.setNetControlToday(QStringLiteral("ANN"), QStringLiteral("W1AAA"));
        EXPECT_TRUE(settings::write(*f.settings, settings::kUserCall,
                                    QLatin1String(userIsNetControl ? "W1AAA" : "W1ZZZ")));
        f.open(screen);
        reminder = f.window->findChild<reminders::IdentificationReminder*>();
        label = f.child<QLabel>("lblIDTime");
        status = f.child<QLabel>("lblStatus");
    }
    // A tick of the check timer with the clock at hh:mm:ss.
    void tickAt(int h, int m, int s) {
        // Sets the fixture's clock and calls check() directly, so a test never waits for the real
        // one-second timer.
        f.clock.set(QDateTime(f.clock.today(), QTime(h, m, s)));
        reminder->check();
    }
    // The flash counts as running for as long as the reminder's blink timer is active.
    bool flashing() const { return reminder->blinkTimer()->isActive(); }
    int idSounds() const {
        return f.sound.played.count(f.home.folders.dataFolder + QStringLiteral("IDTime.wav"));
    }

    MainWindowFixture f;
    reminders::IdentificationReminder* reminder = nullptr;
    QLabel* label = nullptr;
    QLabel* status = nullptr;
};

TEST(IdentificationReminder, OnlyForTodaysNetControl) {
    Identification other(false);
    EXPECT_FALSE(other.f.window->identificationTimer().isActive());
    Identification netControl(true);
    // The check timer runs only when the user is today's net control. It ticks each 1000 ms and is
    // a precise timer.
    EXPECT_TRUE(netControl.f.window->identificationTimer().isActive());
    EXPECT_EQ(netControl.f.window->identificationTimer().interval(), 1000);
    EXPECT_EQ(netControl.f.window->identificationTimer().timerType(), Qt::PreciseTimer);
}

TEST(IdentificationReminder, SoundAndFifteenSecondsOfIdTimeInTheStatusLinesPlace) {
    Identification id(true);
    id.f.window->show();
    // 06:08:59 is still too early.
    id.tickAt(6, 8, 59);
    EXPECT_FALSE(id.flashing());
    id.tickAt(6, 9, 1); // the tick at 06:09:00 came late
    EXPECT_EQ(id.idSounds(), 1);
    ASSERT_TRUE(id.flashing());
    // The label blinks every 200 ms while the reminder flashes.
    EXPECT_EQ(id.reminder->blinkTimer()->interval(), 200);
    EXPECT_FALSE(id.status->isVisible());
    EXPECT_TRUE(id.label->isVisible());
    EXPECT_EQ(id.label->text(), QStringLiteral("ID TIME"));
    id.f.window->grab().save(shotPath("id-time-flash.png"));
    QSignalSpy blink(id.reminder->blinkTimer(), &QTimer::timeout);
    // After one blink timeout the label has gone from visible to hidden, so the blink toggles its
    // visibility.
    ASSERT_TRUE(testing::waitUntil([&] { return !blink.isEmpty(); }));
    EXPECT_FALSE(id.label->isVisible());

    // A check-in during the flash leaves the status line hidden under it.
    id.f.enter(QStringLiteral("W1QQQ"));
    EXPECT_FALSE(id.status->isVisible());

    // The flash is still on at 06:09:14 and ends at 06:09:15, fifteen seconds after 06:09:00, even
    // though the check that started it came at 06:09:01. The sound count stays at one.
    id.tickAt(6, 9, 14);
    EXPECT_TRUE(id.flashing());
    id.tickAt(6, 9, 15);
    EXPECT_FALSE(id.flashing());
    EXPECT_TRUE(id.status->isVisible());
    EXPECT_FALSE(id.label->isVisible());
    EXPECT_EQ(id.idSounds(), 1);
}

TEST(IdentificationReminder, BigLetterOnA1280By960Screen) {
    Identification small(true, QSize(1280, 960));
    // The label uses 28 points on a screen 960 high and 24 points on one 1024 high.
    small.tickAt(7, 29, 0);
    EXPECT_EQ(small.label->font().pointSize(), 28);
    Identification usual(true);
    usual.tickAt(7, 29, 0);
    EXPECT_EQ(usual.label->font().pointSize(), 24);
}

// ---- Help menu ------------------------------------------------------------------------------

TEST(HelpMenu, AboutOpensWithoutWaiting) {
    MainWindowFixture f;
    app::MainWindow& w = f.open();
    QAction* about = w.findChild<QAction*>(QStringLiteral("mnuAbout"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("A&bout"));
    // trigger() returns at once. The About dialog must already be visible and not modal, so
    // opening it never blocks the main window.
    about->trigger();
    auto* window = w.findChild<QDialog*>(QStringLiteral("frmAbout"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QTX NET - ABOUT"));
}

} // namespace
} // namespace corvalen::testing
