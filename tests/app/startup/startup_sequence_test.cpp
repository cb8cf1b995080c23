// The splash's load without the splash: what a start asks, stores and finds.
#include "app/startup/startup_sequence.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "roster/roster.h"
#include "settings/catalogue.h"
#include "support/wait.h"

#include <deque>
#include <gtest/gtest.h>
#include <QTimer>
#include <stdexcept>

namespace corvalen::app {
namespace {

// Types the operator's answers into the first-run dialog and notes each time it is shown.
struct ScriptedIdentity final : IdentityPrompts {
    // Notes each showing of the first dialog, then hands back the same scripted answer, so `asked`
    // shows how many dialogs a start opened and in what order.
    TypedIdentity askNameAndCall() override {
        asked.append(QStringLiteral("name and call"));
        return typedFirst;
    }
    // Notes the name the sequence passed in. "call of ANN" shows the upper-cased name after a
    // first dialog; "call of bob" shows a stored name passed as written.
    QString askCall(const QString& storedName) override {
        asked.append(QStringLiteral("call of ") + storedName);
        return typedCall;
    }
    TypedIdentity typedFirst;
    QString typedCall;
    QStringList asked;
};

// Only showing and hiding are noted; captions and transfer sizes are dropped. The list therefore
// holds just "shown", "hidden" and what the notices and the update factory add to it.
struct RecordingProgress final : online::UpdateProgress {
    void showCaption(const QString&, const QString&) override {}
    void showTransfer(qint64, qint64) override {}
    void setShown(bool shown) override {
        events.append(shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    // Shared with RecordingNotices and the update factory, so one list records how the window, the
    // updates and the notices interleave.
    QStringList events;
};

// Notes each notice in the same list as the update window's events, so their order shows.
struct RecordingNotices final : StartupNotices {
    // Keeps a reference, so the list must outlive this object. In the fixture it is
    // progress.events, declared before notices and so built first.
    explicit RecordingNotices(QStringList& events) : events(events) {}
    void showClockChange(reminders::ClockChange) override { events.append(QStringLiteral("clock change")); }
    void offerLookupLogin() override { events.append(QStringLiteral("login")); }
    void showReportReminder() override { events.append(QStringLiteral("report reminder")); }
    QStringList& events;
};

// Updates that end from the event loop with a report chosen by the test; SKIP ends them at once.
class CannedUpdates final : public online::UpdateTask {
public:
    // The report is handed over whole at construction; later changes to the fixture's `updates`
    // reach only tasks made afterwards.
    explicit CannedUpdates(online::UpdateReport report) : m_report(std::move(report)) {}
    void run() override {
        // The report is delivered from a zero-delay timer, so run returns before the updates end.
        // The sequence must then wait on the event loop, as it would for a real transfer.
        QTimer::singleShot(0, this, [this] { finish(m_report); });
    }
    // Does nothing; a report already queued by run is still delivered.
    void stop(const QString&) override {}

private:
    online::UpdateReport m_report;
};

// gtest builds a fresh fixture for each test, so the memory stores, the clock and the recorded
// lists start empty every time.
class StartupSequenceTest : public ::testing::Test {
protected:
    // The login offer is switched off unless a test asks for it: it is one more window to answer.
    StartupSequenceTest() {
        (void)store.save(QStringLiteral("Settings"), QStringLiteral("chkNoShow"), QStringLiteral("1"));
    }

    // Builds the services from the fixture's current members on each call, so a test can change
    // `updates`, `randomAnswer` or `passwords` before run() and the next start sees them.
    StartupServices services() {
        return StartupServices{store,
                               clock,
                               identity,
                               progress,
                               [this](online::UpdateProgress&) {
                                   // Appended when the sequence asks for its update task. Its
                                   // place between "shown" and "hidden" proves the window is up
                                   // before the task is made and down after it.
                                   progress.events.append(QStringLiteral("updates"));
                                   // Throwing here, before any task exists, stands for an update
                                   // step that fails outright; the test expects "updates: server
                                   // gone" among the failures.
                                   if (updatesThrow)
                                       throw std::runtime_error("server gone");
                                   // Copies the report as it stands at this call.
                                   return std::make_unique<CannedUpdates>(updates);
                               },
                               [this](int low, int high) {
                                   // Remembers the range the sequence asked for. randomRange stays
                                   // (0, 0) when no saying is drawn, which the installer test
                                   // relies on.
                                   randomRange = {low, high};
                                   return randomAnswer;
                               },
                               &notices,
                               passwords.get(),
                               passwordsToRead,
                               askPasswords};
    }

    // Starts a sequence and spins the event loop until it reports finished. EXPECT rather than
    // ASSERT lets a timeout still return an outcome, so the test's own checks report too.
    StartupOutcome run() {
        StartupServices s = services();
        StartupSequence sequence(s);
        sequence.start();
        EXPECT_TRUE(testing::waitUntil([&] { return sequence.isFinished(); }));
        return sequence.outcome();
    }
    // Reads a text setting back from the memory store as the sequence left it.
    QString stored(const settings::TextSetting& s) const { return settings::storedText(store, s); }

    platform::MemorySettingsStore store;
    // Sunday is index 0 in the roster, so this Wednesday picks netControls[3].
    platform::FixedClock clock{QDate(2026, 12, 16)}; // a Wednesday
    ScriptedIdentity identity;
    RecordingProgress progress;
    // Bound to progress.events, so notices land in the same list as the update window's events.
    RecordingNotices notices{progress.events};
    // The database date plus both flags false: an ordinary update run with no installer started.
    online::UpdateReport updates{QStringLiteral("12/01/26"), false, false, {}};
    bool updatesThrow = false;
    // Returned for any requested range. 4 lies inside the 1..10 the sequence asks for; the failure
    // test uses 11 to fall outside it.
    int randomAnswer = 4;
    std::pair<int, int> randomRange;
    platform::MemorySecretStore secrets;
    // Null unless a test makes one, so most starts get no password store and no password reading.
    std::unique_ptr<settings::Passwords> passwords;
    std::vector<settings::SecretSetting> passwordsToRead;
    // Empty unless set; only the password test gives it a body.
    std::function<void(std::function<void()>)> askPasswords;
};

// " ann " and "k1abc" come back trimmed and upper-cased as "ANN" and "K1ABC". With the login offer
// off and no clock change in mid-December, the window's three events are all that is noted.
TEST_F(StartupSequenceTest, AFreshProfileIsAskedOnceSeedsTheRosterAndFindsTodaysNetControl) {
    identity.typedFirst = {QStringLiteral(" ann "), QStringLiteral("k1abc")};
    const StartupOutcome out = run();

    // A single dialog: both answers were usable, so no second question follows.
    EXPECT_EQ(identity.asked, QStringList{QStringLiteral("name and call")});
    EXPECT_EQ(stored(settings::kUserName), QStringLiteral("ANN"));
    EXPECT_EQ(stored(settings::kUserCall), QStringLiteral("K1ABC"));
    EXPECT_EQ(out.userName, QStringLiteral("ANN"));
    EXPECT_EQ(progress.events,
              (QStringList{QStringLiteral("shown"), QStringLiteral("updates"), QStringLiteral("hidden")}));
    EXPECT_EQ(out.updates.dbDate, QStringLiteral("12/01/26"));
    EXPECT_TRUE(out.goodMorning);

    const roster::Roster seeded = roster::defaultRoster();
    // An empty store is seeded with the default roster under every weekday key, Sunday (0) through
    // Saturday (6).
    for (int day = 0; day < 7; ++day) {
        const roster::RosterPost& post = seeded.netControls[std::size_t(day)];
        EXPECT_EQ(settings::read(store, settings::kRosterNames, roster::weekdayKey(day)), post.name);
        EXPECT_EQ(settings::read(store, settings::kRosterCalls, roster::weekdayKey(day)), post.call);
    }
    EXPECT_EQ(out.netControlName, seeded.netControls[3].name); // Wednesday
    EXPECT_EQ(out.netControlCall, seeded.netControls[3].call);
    // With no manager stored, Saturday's default post becomes the manager.
    EXPECT_EQ(out.managerName, seeded.netControls[6].name);
    EXPECT_EQ(out.managerCall, seeded.netControls[6].call);

    // The saying is drawn from 1..10, and the drawn 4 is kept as the saying number.
    EXPECT_EQ(randomRange, std::make_pair(1, 10));
    EXPECT_EQ(out.sayingNumber, 4);
    EXPECT_FALSE(out.easter);
    EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join(QLatin1Char('\n')).toStdString();
}

// Empty C strings mean "not stored" or "typed nothing": the test writes a setting only when its
// text is non-empty.
struct IdentityCase {
    const char* name;
    const char* storedName; // before the start
    const char* storedCall;
    TypedIdentity typedFirst;
    const char* typedCall;
    QStringList asked;
    // The stored values after the start, as written to the store.
    const char* nameAfter;
    const char* callAfter;
    // The name the outcome carries for display, which is upper-case even when the stored name is
    // not.
    const char* shownName;
};

class IdentityTest : public StartupSequenceTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityTest, TheDialogsComeAsOftenAsTheAnswersNeed) {
    const IdentityCase& c = GetParam();
    // Dereferencing checks for an empty C string; in that case the key is left absent rather than
    // written empty.
    if (*c.storedName) {
        ASSERT_TRUE(settings::write(store, settings::kUserName, QLatin1String(c.storedName)));
    }
    if (*c.storedCall) {
        ASSERT_TRUE(settings::write(store, settings::kUserCall, QLatin1String(c.storedCall)));
    }
    identity.typedFirst = c.typedFirst;
    identity.typedCall = QLatin1String(c.typedCall);
    const StartupOutcome out = run();
    EXPECT_EQ(identity.asked, c.asked);
    EXPECT_EQ(stored(settings::kUserName), QLatin1String(c.nameAfter));
    EXPECT_EQ(stored(settings::kUserCall), QLatin1String(c.callAfter));
    EXPECT_EQ(out.userName, QLatin1String(c.shownName));
    EXPECT_TRUE(out.failures.isEmpty());
}

// Matches what ScriptedIdentity notes for the first-run dialog.
const QString kBoth = QStringLiteral("name and call");

// A call left empty brings one call-only question with the upper-cased name, and a second empty
// answer is stored empty. A dialog closed with no name stops there, even with a call typed. A
// stored name is kept as written ("bob") but shown upper-cased ("BOB").
INSTANTIATE_TEST_SUITE_P(
    Starts, IdentityTest,
    ::testing::Values(IdentityCase{"CallLeftEmptyIsAskedAgain",
                                   "",
                                   "",
                                   {QStringLiteral("ann"), QString()},
                                   "w1aw ",
                                   {kBoth, QStringLiteral("call of ANN")},
                                   "ANN",
                                   "W1AW",
                                   "ANN"},
                      IdentityCase{"CallLeftEmptyTwiceStaysEmpty",
                                   "",
                                   "",
                                   {QStringLiteral("ann"), QString()},
                                   "",
                                   {kBoth, QStringLiteral("call of ANN")},
                                   "ANN",
                                   "",
                                   "ANN"},
                      IdentityCase{"ClosedWithoutANameAsksNothingMore",
                                   "",
                                   "",
                                   {QString(), QStringLiteral("k1abc")},
                                   "",
                                   {kBoth},
                                   "",
                                   "",
                                   ""},
                      IdentityCase{"StoredNameWithoutCallAsksForTheCallOnly",
                                   "bob",
                                   "",
                                   {},
                                   "n2xyz",
                                   {QStringLiteral("call of bob")},
                                   "bob",
                                   "N2XYZ",
                                   "BOB"},
                      IdentityCase{
                          "BothStoredAsksNothing", "bob", "N2XYZ", {}, "", {}, "bob", "N2XYZ", "BOB"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three steps fail here: the name cannot be stored, the update factory throws, and 11 lies outside
// 1..10. Each failure is noted under its step's label, and the greeting, the roster and today's
// net control still come through.
TEST_F(StartupSequenceTest, AFailingStepIsNotedAndTheNextStepsRun) {
    ASSERT_TRUE(settings::write(store, settings::kUserCall, QStringLiteral("K1ABC")));
    identity.typedFirst = {QStringLiteral("ann\nlee"), QString()}; // a name the store cannot keep
    updatesThrow = true;
    randomAnswer = 11;
    const StartupOutcome out = run();

    // The failures are listed in the order the steps run: name, updates, saying.
    ASSERT_EQ(out.failures.size(), 3) << out.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(out.failures[0].startsWith(QStringLiteral("user name: ")));
    EXPECT_EQ(out.failures[1], QStringLiteral("updates: server gone"));
    EXPECT_TRUE(out.failures[2].startsWith(QStringLiteral("saying: ")));
    EXPECT_EQ(progress.events.last(), QStringLiteral("hidden")); // not left on the screen
    EXPECT_TRUE(out.goodMorning);
    EXPECT_EQ(out.netControlName, roster::defaultRoster().netControls[3].name);
    // A rejected draw leaves the saying number at 0.
    EXPECT_EQ(out.sayingNumber, 0);
}

// Once an installer has started, nothing after the updates runs: no greeting, no roster seeded
// (Sunday stays empty) and no saying drawn (randomRange stays (0, 0)).
TEST_F(StartupSequenceTest, AStartedInstallerEndsTheStartAfterTheUpdates) {
    identity.typedFirst = {QStringLiteral("ann"), QStringLiteral("k1abc")};
    updates.installerStarted = true;
    const StartupOutcome out = run();
    EXPECT_TRUE(out.updates.installerStarted);
    EXPECT_FALSE(out.goodMorning);
    EXPECT_TRUE(settings::read(store, settings::kRosterNames, QStringLiteral("Sunday")).isEmpty());
    EXPECT_EQ(randomRange, std::make_pair(0, 0));
}

TEST_F(StartupSequenceTest, TheOldManagerLayoutIsRepairedAndAnyOtherManagerKept) {
    ASSERT_TRUE(settings::write(store, settings::kUserName, QStringLiteral("ANN")));
    ASSERT_TRUE(settings::write(store, settings::kUserCall, QStringLiteral("K1ABC")));
    const roster::RosterPost manager = roster::defaultRoster().netControls[6];
    // The layout being repaired: the manager's call sits under the name key and the call key is
    // empty. The start restores the default Saturday name and call to both keys.
    ASSERT_TRUE(settings::write(store, settings::kNetManagerName, manager.call));
    ASSERT_TRUE(settings::write(store, settings::kNetManagerCall, QString()));
    StartupOutcome out = run();
    EXPECT_EQ(out.managerName, manager.name);
    EXPECT_EQ(out.managerCall, manager.call);
    EXPECT_EQ(stored(settings::kNetManagerName), manager.name);
    EXPECT_EQ(stored(settings::kNetManagerCall), manager.call);

    // A manager with a real name and call is read and kept unchanged on the next start.
    ASSERT_TRUE(settings::write(store, settings::kNetManagerName, QStringLiteral("PAT")));
    ASSERT_TRUE(settings::write(store, settings::kNetManagerCall, QStringLiteral("W9PAT")));
    out = run();
    EXPECT_EQ(out.managerName, QStringLiteral("PAT"));
    EXPECT_EQ(stored(settings::kNetManagerCall), QStringLiteral("W9PAT"));
}

TEST_F(StartupSequenceTest, EasterSundayAloneChoosesTheGreeting) {
    ASSERT_TRUE(settings::write(store, settings::kUserName, QStringLiteral("ANN")));
    ASSERT_TRUE(settings::write(store, settings::kUserCall, QStringLiteral("K1ABC")));
    // 31 March 2024 was Easter Sunday; the Monday after it is not, so only the Sunday is flagged.
    clock.set(QDate(2024, 3, 31).startOfDay());
    EXPECT_TRUE(run().easter);
    clock.set(QDate(2024, 4, 1).startOfDay());
    EXPECT_FALSE(run().easter);
}

} // namespace
} // namespace corvalen::app

namespace corvalen::app {
namespace {

// The splash's notices come in its order: the clock change before the first-run questions and the
// updates, the login offer and the report reminder after the roster, before the main window.
TEST_F(StartupSequenceTest, TheNoticesComeInTheSplashsOrderAndOnlyWhenTheyApply) {
    // The user is written as Saturday's default post. The second half changes only the call, and
    // on another first-week Saturday the report reminder no longer comes.
    const roster::RosterPost saturday = roster::defaultRoster().netControls[6];
    ASSERT_TRUE(settings::write(store, settings::kUserName, saturday.name));
    ASSERT_TRUE(settings::write(store, settings::kUserCall, saturday.call));
    // Last month's report is not yet reset and holds check-ins, so a reminder is due.
    ASSERT_TRUE(settings::write(store, settings::kReportResetThisMonth, false));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, 10));
    // "0" turns the login offer back on, which the fixture's constructor had switched off.
    ASSERT_TRUE(store.save(QStringLiteral("Settings"), QStringLiteral("chkNoShow"), QStringLiteral("0")));
    // The Saturday before the clocks go forward, in the first week, when last month's report is due.
    clock.set(QDateTime(QDate(2026, 3, 7), QTime(6, 0)));
    run();
    EXPECT_EQ(progress.events, (QStringList{QStringLiteral("clock change"), QStringLiteral("shown"),
                                            QStringLiteral("updates"), QStringLiteral("hidden"),
                                            QStringLiteral("login"), QStringLiteral("report reminder")}));

    // A normal morning of another operator who switched the login offer off: no notice at all.
    progress.events.clear();
    ASSERT_TRUE(settings::write(store, settings::kUserCall, QStringLiteral("K1ABC")));
    ASSERT_TRUE(store.save(QStringLiteral("Settings"), QStringLiteral("chkNoShow"), QStringLiteral("1")));
    // The 7th of November is again a Saturday in the first week, with no clock change the next
    // day.
    clock.set(QDateTime(QDate(2026, 11, 7), QTime(6, 0)));
    run();
    EXPECT_EQ(progress.events,
              (QStringList{QStringLiteral("shown"), QStringLiteral("updates"), QStringLiteral("hidden")}));
}

// The passwords are read while the updates run: a secret store that has not answered when they
// are done holds the start until it does. A login kept there is not offered again; a password the
// run needs and does not keep is asked for before the login offer.
TEST_F(StartupSequenceTest, ThePasswordsAreKnownBeforeTheStartFinishes) {
    // The login offer is on, so whether it appears shows what the password store held.
    ASSERT_TRUE(store.save(QStringLiteral("Settings"), QStringLiteral("chkNoShow"), QStringLiteral("0")));
    passwords = std::make_unique<settings::Passwords>(secrets, store);
    // Written before hold(), so the value is there once the store answers.
    secrets.write(settings::Passwords::secretName(settings::kSharePassword), QStringLiteral("pw"), nullptr,
                  {});
    // Only the share password is read at this start.
    passwordsToRead = {settings::kSharePassword};
    // Notes the value seen when asked, which proves the read had finished first. It then reports
    // done from the event loop, as a dialog would.
    askPasswords = [this](std::function<void()> done) {
        progress.events.append(QStringLiteral("asked with ") + passwords->value(settings::kSharePassword));
        QTimer::singleShot(0, done);
    };
    // The secret store holds back its answers until release(), so the read is still pending when
    // the updates end.
    secrets.hold();
    StartupServices s = services();
    StartupSequence sequence(s);
    sequence.start();
    // "hidden" marks the end of the updates; the start must still be waiting on the secret store.
    ASSERT_TRUE(testing::waitUntil([&] { return progress.events.contains(QStringLiteral("hidden")); }));
    EXPECT_FALSE(sequence.isFinished());
    secrets.release();
    ASSERT_TRUE(testing::waitUntil([&] { return sequence.isFinished(); }));
    // Nothing kept for the callsign service: its login is offered, after the question.
    EXPECT_EQ(progress.events,
              (QStringList{QStringLiteral("shown"), QStringLiteral("updates"), QStringLiteral("hidden"),
                           QStringLiteral("asked with pw"), QStringLiteral("login")}));

    // A login kept in the store: not offered.
    progress.events.clear();
    // A stored login for the callsign service, which the start takes as a kept login and so does
    // not offer.
    secrets.write(settings::Passwords::secretName(settings::kQrzPassword), QStringLiteral("password=x"),
                  nullptr, {});
    // A new Passwords over the same two stores, handed to the next start through services().
    passwords = std::make_unique<settings::Passwords>(secrets, store);
    run();
    EXPECT_EQ(progress.events, (QStringList{QStringLiteral("shown"), QStringLiteral("updates"),
                                            QStringLiteral("hidden"), QStringLiteral("asked with pw")}));
}

} // namespace
} // namespace corvalen::app
