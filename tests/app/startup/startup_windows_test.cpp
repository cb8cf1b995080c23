// The splash, the first-run dialog and the progress window as the operator sees them.
#include "app/program_values.h"
#include "app/startup/splash_texts.h"
#include "app/startup/ui/splash_window.h"
#include "app/startup/ui/update_window.h"
#include "app/startup/ui/user_name_dialog.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace corvalen::app {
namespace {

// The windows centre themselves on, and size their fonts from, the screen size they are given.
const QSize kScreen(1280, 1024);
const QSize kSmallScreen(1024, 768);

// Looks a child up by object name. A missing one records a failure naming it, and null is
// returned.
template <typename T> T* child(const QWidget& w, const char* name) {
    auto* found = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Gives an empty string when the label is missing, so the comparison fails instead of crashing.
QString text(const QWidget& w, const char* name) {
    const QLabel* l = child<QLabel>(w, name);
    return l ? l->text() : QString();
}

// Grabs the widget as drawn and saves it to the test output folder for a person to look at.
void saveShot(QWidget& w, const QString& name) {
    ASSERT_TRUE(w.grab().save(testing::testOutputFolder() + QLatin1Char('/') + name));
}

// An ordinary morning with a name, a greeting, a net control and saying 7, and no Easter. Tests
// change one field of it as needed.
StartupOutcome ordinaryDay() {
    StartupOutcome out;
    out.userName = QStringLiteral("ANN");
    out.goodMorning = true;
    out.netControlName = QStringLiteral("MARGARET");
    out.netControlCall = QStringLiteral("K7MHL");
    out.sayingNumber = 7;
    return out;
}

bool active(const QWidget& w, const char* timer) {
    const QTimer* t = child<QTimer>(w, timer);
    return t && t->isActive();
}

// Before present(), the name and greeting labels are hidden and no timer runs. Both pictures carry
// accessible names.
TEST(SplashWindow, NamedControlsTheirTextsAndIdleTimers) {
    SplashWindow splash(kScreen);
    EXPECT_EQ(splash.objectName(), QStringLiteral("frmsplash"));
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("CORVALEN SECTION NET"));
    // Integer centring. For example, a 600 × 400 window on 1280 × 1024 would sit at (340, 312).
    EXPECT_EQ(splash.pos(),
              QPoint((kScreen.width() - splash.width()) / 2, (kScreen.height() - splash.height()) / 2));
    EXPECT_EQ(text(splash, "Label2"), QStringLiteral("CORVALEN   NET "));
    EXPECT_EQ(text(splash, "Label5"), QStringLiteral(" VERSION 5"));
    EXPECT_EQ(text(splash, "lblBuild"), QStringLiteral("BUILD ") + QLatin1String(kProgramVersion));
    const QStringList title = text(splash, "Label3").split(QLatin1Char('\n'));
    ASSERT_EQ(title.size(), 3);
    EXPECT_EQ(title[0], QStringLiteral("THE CORVALEN NET CONTROL PROGRAM"));
    EXPECT_EQ(text(splash, "Label6"), QStringLiteral("TODAY'S NET CONTROL IS"));
    EXPECT_EQ(text(splash, "lblGM"), QStringLiteral("GOOD MORNING"));
    EXPECT_EQ(text(splash, "Label8"), QStringLiteral("RISEN"));
    EXPECT_TRUE(text(splash, "Label4").isEmpty());
    for (const char* hidden : {"lblName", "lblGM"})
        EXPECT_TRUE(child<QLabel>(splash, hidden)->isHidden()) << hidden;
    for (const char* picture : {"WinLogo", "QtxLogo"}) {
        EXPECT_FALSE(child<QLabel>(splash, picture)->pixmap().isNull()) << picture;
        EXPECT_FALSE(child<QLabel>(splash, picture)->accessibleName().isEmpty()) << picture;
    }

    struct TimerCase {
        const char* name;
        int ms;
    };
    // Timer1 is the hand-over wait, Timer5 types the Easter letters, Timer3 raises the label, and
    // Timer4 holds the pause after it.
    for (const TimerCase t : {TimerCase{"Timer1", 5000}, TimerCase{"Timer3", 16}, TimerCase{"Timer4", 2000},
                              TimerCase{"Timer5", 200}}) {
        EXPECT_EQ(child<QTimer>(splash, t.name)->interval(), t.ms) << t.name;
        EXPECT_FALSE(active(splash, t.name)) << t.name;
    }
}

TEST(SplashWindow, AnOrdinaryDayShowsTheStartAndHandsOverAfterFiveSeconds) {
    SplashWindow splash(kScreen);
    QSignalSpy handOver(&splash, &SplashWindow::handOver);
    splash.present(ordinaryDay());
    splash.show();
    EXPECT_EQ(text(splash, "lblNetCtlName"), QStringLiteral("MARGARET"));
    EXPECT_EQ(text(splash, "lblNetCtlCall"), QStringLiteral("K7MHL"));
    EXPECT_EQ(text(splash, "lblName"), QStringLiteral("ANN"));
    EXPECT_TRUE(child<QLabel>(splash, "lblName")->isVisible());
    EXPECT_TRUE(child<QLabel>(splash, "lblGM")->isVisible());
    // The frame's title carries the saying picked by the outcome's number.
    EXPECT_EQ(child<QGroupBox>(splash, "fraSplash")->title(), saying(7));
    // The letter timer runs only on Easter; an ordinary day goes straight to the wait.
    EXPECT_FALSE(active(splash, "Timer5"));
    saveShot(splash, QStringLiteral("splash_1280x1024.png"));

    // The five seconds run from the presentation on the hand-over timer; rather than sit them out,
    // the test has the timer end now.
    auto* wait = child<QTimer>(splash, "Timer1");
    ASSERT_TRUE(wait->isActive());
    // More than kHandOverMs − 1000 left means the wait began within the last second, from
    // present() or show().
    EXPECT_GT(wait->remainingTime(), SplashWindow::kHandOverMs - 1000);
    EXPECT_FALSE(splash.handOverAsked());
    // Restarting with a zero interval makes it fire on the next event-loop pass.
    wait->start(0);
    ASSERT_TRUE(testing::waitUntil([&] { return !handOver.isEmpty(); }));
    EXPECT_TRUE(splash.handOverAsked());
    // Once only: the timer has stopped, and once the events it set off have run no second follows.
    EXPECT_FALSE(wait->isActive());
    // Lets every queued event run, so a second hand-over would have been counted.
    EXPECT_TRUE(testing::waitUntilIdle());
    EXPECT_EQ(handOver.size(), 1);
}

TEST(SplashWindow, WithoutANameItsLabelStaysHidden) {
    SplashWindow splash(kScreen);
    StartupOutcome out = ordinaryDay();
    out.userName.clear();
    splash.present(out);
    splash.show();
    EXPECT_FALSE(child<QLabel>(splash, "lblName")->isVisible());
}

// The slots are called directly instead of waiting on the timers. Left to the timers, 38 letters
// at 200 ms and 478 steps at 16 ms would take about 7.6 s each.
TEST(SplashWindow, OnEasterSundayTheGreetingRunsToTheEndBeforeTheHandOver) {
    SplashWindow splash(kSmallScreen);
    StartupOutcome out = ordinaryDay();
    out.easter = true;
    splash.present(out);
    splash.show();
    ASSERT_TRUE(active(splash, "Timer5"));
    ASSERT_FALSE(active(splash, "Timer1"));

    int ticks = 0;
    // The cap of 100 ends the loop even if the letter timer never stops.
    for (; active(splash, "Timer5") && ticks < 100; ++ticks)
        splash.typeNextLetter();
    EXPECT_EQ(ticks, 38);
    EXPECT_EQ(text(splash, "Label4").size(), 38);
    EXPECT_TRUE(active(splash, "Timer3"));

    auto* risen = child<QLabel>(splash, "Label8");
    const int startY = risen->y();
    for (ticks = 0; active(splash, "Timer3") && ticks < 1000; ++ticks)
        splash.riseOneStep();
    EXPECT_EQ(ticks, 478);
    EXPECT_LT(risen->y(), startY);
    // The label's top in pixels, scaled by kTwipsPerPixel, has reached the stop position given in
    // twips.
    EXPECT_LE(risen->y() * kTwipsPerPixel, EasterRise::kRisenStopTopTwips);
    EXPECT_TRUE(active(splash, "Timer4"));
    EXPECT_FALSE(active(splash, "Timer1"));
    EXPECT_TRUE(risen->isVisible());
    saveShot(splash, QStringLiteral("splash_easter_1024x768.png"));

    // Ending the pause hides both Easter labels and only then starts the hand-over wait.
    splash.endEasterPause();
    EXPECT_FALSE(risen->isVisible());
    EXPECT_FALSE(child<QLabel>(splash, "Label4")->isVisible());
    EXPECT_FALSE(active(splash, "Timer4"));
    EXPECT_TRUE(active(splash, "Timer1"));
}

// The operator need not sit out the five seconds: a key or a click on the splash (here on one of its
// labels, which pass clicks on) hands over at once, and only once.
TEST(SplashWindow, AKeyOrAClickEndsTheWaitAtOnce) {
    // Each input is tried on its own fresh splash.
    const std::pair<const char*, std::function<void(SplashWindow&)>> inputs[] = {
        {"key", [](SplashWindow& s) { QTest::keyClick(&s, Qt::Key_Space); }},
        {"click",
         [](SplashWindow& s) { QTest::mouseClick(child<QLabel>(s, "lblNetCtlName"), Qt::LeftButton); }},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        SplashWindow splash(kScreen);
        QSignalSpy handOver(&splash, &SplashWindow::handOver);
        splash.present(ordinaryDay());
        splash.show();
        ASSERT_TRUE(active(splash, "Timer1"));
        EXPECT_FALSE(splash.handOverAsked());
        input(splash);
        // The wait timer is stopped at once, so it cannot hand over a second time.
        EXPECT_FALSE(active(splash, "Timer1"));
        EXPECT_TRUE(splash.handOverAsked()); // at once: what is made ready meanwhile stops here
        // The limit is a second short of the wait, so a hand-over within it came from the input,
        // not the timer.
        EXPECT_TRUE(testing::waitUntil([&] { return handOver.size() == 1; },
                                       SplashWindow::kHandOverMs - 1000)); // well before the timer
        // A second input after the hand-over must not set off another.
        input(splash);
        EXPECT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(handOver.size(), 1);
    }

    // The Easter greeting is not its wait: it goes on, and the hand-over after it.
    SplashWindow splash(kScreen);
    QSignalSpy handOver(&splash, &SplashWindow::handOver);
    StartupOutcome easter = ordinaryDay();
    easter.easter = true;
    splash.present(easter);
    splash.show();
    // Space during the greeting neither ends it nor asks for the hand-over; the letter timer keeps
    // running.
    QTest::keyClick(&splash, Qt::Key_Space);
    EXPECT_TRUE(testing::waitUntilIdle());
    EXPECT_TRUE(handOver.isEmpty());
    EXPECT_FALSE(splash.handOverAsked());
    EXPECT_TRUE(active(splash, "Timer5"));
}

// A letter or a digit typed on the splash ends its wait (the Easter greeting's too) and is passed
// on as the first key of a call; Space and Escape only end the wait. Once the hand-over is asked,
// every key is passed on, Enter included, in the order typed.
TEST(SplashWindow, ALetterOrDigitBeginsTheCallAndEveryLaterKeyIsPassedOn) {
    struct Case {
        const char* name;
        bool easter;
        Qt::Key key;
        QStringList passedOn;
    };
    // Letters and digits are passed on as the first key of the call; Space and Escape only end the
    // wait. On Easter a letter ends the greeting's wait as well.
    const Case cases[] = {{"letter", false, Qt::Key_K, {QStringLiteral("k")}},
                          {"digit", false, Qt::Key_7, {QStringLiteral("7")}},
                          {"space", false, Qt::Key_Space, {}},
                          {"escape", false, Qt::Key_Escape, {}},
                          {"letter on Easter", true, Qt::Key_K, {QStringLiteral("k")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashWindow splash(kScreen);
        QSignalSpy handOver(&splash, &SplashWindow::handOver);
        QStringList passed;
        QObject::connect(&splash, &SplashWindow::keyForTheCallBox,
                         [&passed](const QKeyEvent& key) { passed.append(key.text()); });
        StartupOutcome day = ordinaryDay();
        day.easter = c.easter;
        splash.present(day);
        splash.show();
        QTest::keyClick(&splash, c.key);
        EXPECT_TRUE(splash.handOverAsked());
        EXPECT_EQ(passed, c.passedOn);
        // Once the hand-over is asked, every key goes to the call box; Return arrives as "\r".
        QTest::keyClicks(&splash, QStringLiteral("1a"));
        QTest::keyClick(&splash, Qt::Key_Return);
        const QStringList later{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("\r")};
        EXPECT_EQ(passed, c.passedOn + later);
        EXPECT_TRUE(
            testing::waitUntil([&] { return handOver.size() == 1; }, SplashWindow::kHandOverMs - 1000));
        EXPECT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(handOver.size(), 1);
    }
}

TEST(SplashWindow, FontSizesFollowTheScreen) {
    struct Case {
        QSize screen;
        int saying;
        int easter;
    };
    // The 1024 × 768 screen gets 18-point sayings and 48-point Easter text; 1280 × 1024 gets 20
    // and 55.
    for (const Case c : {Case{kSmallScreen, 18, 48}, Case{kScreen, 20, 55}}) {
        SplashWindow splash(c.screen);
        const QGroupBox* frame = child<QGroupBox>(splash, "fraSplash");
        EXPECT_EQ(frame->font().pointSize(), c.saying);
        // Every saying, 1 through kSayingCount, must fit the frame with 16 pixels to spare.
        for (int n = 1; n <= kSayingCount; ++n)
            EXPECT_LE(QFontMetrics(frame->font()).horizontalAdvance(saying(n)), frame->width() - 16) << n;
        for (const char* easter : {"Label4", "Label8"})
            EXPECT_EQ(child<QLabel>(splash, easter)->font().pointSize(), c.easter) << easter;
    }
    SplashWindow small(kSmallScreen);
    small.present(ordinaryDay());
    small.show();
    saveShot(small, QStringLiteral("splash_1024x768.png"));
}

TEST(UpdateWindow, TheBarShowsKnownSizesUnknownSizesAndNothingBetweenTransfers) {
    UpdateWindow window(kScreen);
    window.setShown(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text(window, "lblUpdate"), QStringLiteral("CHECKING FOR UPDATES"));
    EXPECT_EQ(text(window, "lblUpdate1"),
              QStringLiteral("THIS MAY TAKE A WHILE - DEPENDING ON YOUR INTERNET SPEED"));
    auto* bar = child<QProgressBar>(window, "prgTransfer");
    EXPECT_FALSE(bar->accessibleName().isEmpty());
    // The bar stays hidden until a transfer reports sizes.
    EXPECT_FALSE(bar->isVisible());

    window.showTransfer(500, 1000);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->value(), 500);
    saveShot(window, QStringLiteral("update_window_half.png"));

    // Both sizes pass the int range. The bar still gets a positive maximum and shows exactly half,
    // so the sizes are scaled down together.
    window.showTransfer(5'368'709'120, 10'737'418'240); // 5 of 10 GiB, past what an int counts
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value() * 2, bar->maximum());

    // An unknown total (−1) gives a 0..0 range, which Qt draws as a busy bar, and the bar stays
    // shown.
    window.showTransfer(300, -1);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_TRUE(bar->isVisible());

    // Zero of zero means no transfer, so the bar is hidden.
    window.showTransfer(0, 0);
    EXPECT_FALSE(bar->isVisible());

    // An empty second line hides its label instead of leaving a blank one.
    window.showCaption(QStringLiteral("UPLOADING dB TO SERVER"), QString());
    EXPECT_EQ(text(window, "lblUpdate"), QStringLiteral("UPLOADING dB TO SERVER"));
    EXPECT_FALSE(child<QLabel>(window, "lblUpdate1")->isVisible());
    window.setShown(false);
    EXPECT_FALSE(window.isVisible());
}

// Answers the next modal dialog: types into its boxes and presses Continue.
void answerNextDialog(const QString& name, const QString& call, QString* seenName = nullptr,
                      bool* callHadFocus = nullptr) {
    // The answer is queued on a zero-delay timer before the dialog opens, because the call that
    // opens it blocks until it closes. The lambda then runs inside the modal dialog's own event
    // loop.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* nameBox = child<QLineEdit>(*dialog, "txtUser");
        auto* callBox = child<QLineEdit>(*dialog, "TxtUserCall");
        if (seenName)
            *seenName = nameBox->text();
        if (callHadFocus)
            *callHadFocus = dialog->focusWidget() == callBox;
        // In call-only mode the name box is read-only and keeps the shown name, so "changed" never
        // reaches it.
        if (!nameBox->isReadOnly())
            nameBox->setText(name);
        callBox->setText(call);
        QTest::mouseClick(child<QPushButton>(*dialog, "CmdExit"), Qt::LeftButton);
    });
}

TEST(UserNameDialog, ContinueWaitsForANameAndCallOnlyModeAsksForTheCall) {
    UserNameDialog dialog(UserNameDialog::Mode::NameAndCall, QString(), kScreen);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmUserName"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("USER NAME AND CALLSIGN"));
    EXPECT_EQ(text(dialog, "lblUser"),
              QStringLiteral("PLEASE ENTER YOUR FIRST NAME AND CALLSIGN INTO THE BOXES BELOW"));
    EXPECT_EQ(child<QPushButton>(dialog, "CmdExit")->text(), QStringLiteral("Continue"));
    dialog.show();
    // Only a call is typed, so Continue must leave the dialog open.
    child<QLineEdit>(dialog, "TxtUserCall")->setText(QStringLiteral("k1abc"));
    QTest::mouseClick(child<QPushButton>(dialog, "CmdExit"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "closed without a name";
    saveShot(dialog, QStringLiteral("user_name_dialog.png"));
    dialog.close();

    DialogIdentityPrompts prompts(kScreen);
    answerNextDialog(QStringLiteral("ann"), QStringLiteral("k1abc"));
    const TypedIdentity typed = prompts.askNameAndCall();
    EXPECT_EQ(typed.name, QStringLiteral("ann"));
    EXPECT_EQ(typed.call, QStringLiteral("k1abc"));

    QString shownName;
    bool callHadFocus = false;
    // In call-only mode the stored "ANN" is shown and focus starts in the call box; only the typed
    // call comes back.
    answerNextDialog(QStringLiteral("changed"), QStringLiteral("w1aw"), &shownName, &callHadFocus);
    EXPECT_EQ(prompts.askCall(QStringLiteral("ANN")), QStringLiteral("w1aw"));
    EXPECT_EQ(shownName, QStringLiteral("ANN"));
    EXPECT_TRUE(callHadFocus);
}

} // namespace
} // namespace corvalen::app
