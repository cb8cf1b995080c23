/*
 * Tests the Task life cycle and TaskSequence using ScriptedTask, whose run and stop only count
 * calls, run optional hooks and end the task when told. Task drives it: start calls run at most
 * once, cancel calls stop, and the first ending is kept while finished is delivered later from the
 * event loop. Chain builds sequence steps from these tasks and records make, run and stop in one
 * log, so the order TaskSequence followed can be compared with an expected list.
 * testing::waitUntil and waitUntilIdle run the event loop until queued deliveries arrive.
 */
#include "platform/task.h"
#include "platform/task_sequence.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace corvalen::platform {
namespace {

using namespace std::chrono_literals;

// A task whose work is whatever the test says: it ends at once, or waits to be told.
class ScriptedTask final : public Task {
    Q_OBJECT
public:
    bool endAtOnce = false;
    int runs = 0;
    int stops = 0;
    std::function<void()> onRun, onStop;

    // Passes the ended signal and the failure text to finishWith. An empty text is a success. The
    // tests read the kept failure through failure() and the signal's argument through the spy, and
    // expect the two to match.
    void end(const QString& failure) { finishWith(&ScriptedTask::ended, failure, failure); }

signals:
    void ended(const QString& failure);

protected:
    // Counts before any hook, so a test can tell whether start reached run at all. With endAtOnce
    // the task ends from inside run, and so from inside start.
    void run() override {
        ++runs;
        if (onRun)
            onRun();
        if (endAtOnce)
            end({});
    }
    // Ends with the cancel's reason, so a cancel alone finishes the task. The stops counter shows
    // whether Task called stop more than once.
    void stop(const QString& reason) override {
        ++stops;
        if (onStop)
            onStop();
        end(reason);
    }
};

// The spies are declared after the task, so they connect to a task that already exists and are
// destroyed before it.
struct Watched {
    ScriptedTask task;
    QSignalSpy finished{&task, &Task::finished};
    QSignalSpy ended{&task, &ScriptedTask::ended};
};

TEST(TaskTest, EndsOnceWhateverEndsItFirst) {
    // Each way in: the work ending twice, a cancel after the work's end, the work's end after a
    // cancel, two cancels. The first ending is the one kept and told.
    struct Case {
        const char* name;
        std::function<void(ScriptedTask&)> endings;
        QString failure;
    };
    const Case cases[] = {
        {"work ends twice", [](ScriptedTask& t) { t.end({}), t.end(QStringLiteral("late")); }, {}},
        {"cancel after the end", [](ScriptedTask& t) { t.end({}), t.cancel(QStringLiteral("late")); }, {}},
        {"end after a cancel", [](ScriptedTask& t) { t.cancel(QStringLiteral("stop")), t.end({}); },
         QStringLiteral("stop")},
        {"two cancels",
         [](ScriptedTask& t) { t.cancel(QStringLiteral("first")), t.cancel(QStringLiteral("second")); },
         QStringLiteral("first")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w;
        w.task.start();
        // The endings run back to back with no event loop between them, so the second always meets
        // an ending already recorded.
        c.endings(w.task);
        ASSERT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(w.finished.count(), 1);
        ASSERT_EQ(w.ended.count(), 1);
        EXPECT_EQ(w.ended.first().first().toString(), c.failure);
        EXPECT_EQ(w.task.failure(), c.failure);
        EXPECT_TRUE(w.task.isFinished());
        EXPECT_LE(w.task.stops, 1); // a finished task is not stopped again
    }
}

TEST(TaskTest, FinishedNeverComesFromInsideStart) {
    Watched w;
    w.task.endAtOnce = true;
    bool starting = true;
    // Fails the test if finished arrives while start() is still on the stack.
    QObject::connect(&w.task, &Task::finished, [&] { EXPECT_FALSE(starting) << "finished inside start()"; });
    w.task.start();
    starting = false;
    EXPECT_TRUE(w.task.isFinished()); // its state is known at once; the signal follows
    EXPECT_EQ(w.finished.count(), 0);
    ASSERT_TRUE(testing::waitUntil([&] { return w.finished.count() == 1; }));
    EXPECT_EQ(w.ended.count(), 1);
}

TEST(TaskTest, StartsOnceAndNeverAfterItEnded) {
    Watched cancelledFirst;
    // Cancelling a task that never started finishes it at once: finished is counted before any
    // event loop runs, and a later start does not run it.
    cancelledFirst.task.cancel(QStringLiteral("not wanted"));
    EXPECT_EQ(cancelledFirst.finished.count(), 1);
    EXPECT_EQ(cancelledFirst.task.failure(), QStringLiteral("not wanted"));
    cancelledFirst.task.start();
    EXPECT_EQ(cancelledFirst.task.runs, 0);

    Watched twice;
    // A second start while running is ignored, and so is a start after the end.
    twice.task.start();
    twice.task.start();
    EXPECT_EQ(twice.task.runs, 1);
    EXPECT_TRUE(twice.task.isRunning());
    twice.task.end({});
    twice.task.start();
    EXPECT_EQ(twice.task.runs, 1);
    EXPECT_EQ(twice.finished.count(), 1);
}

TEST(TaskTest, TheDeadlineCancelsWithItsReason) {
    Watched late;
    late.task.setDeadline(20ms);
    late.task.start();
    ASSERT_TRUE(testing::waitUntil([&] { return late.finished.count() == 1; }));
    EXPECT_EQ(late.task.stops, 1);
    // The reason gives the deadline in seconds, and 20 ms shows as "0 s".
    EXPECT_EQ(late.task.failure(), QStringLiteral("it took longer than 0 s"));

    // A task that ended in time is not cancelled when its deadline would have passed (a later
    // deadline of another task tells when it would have).
    Watched inTime;
    inTime.task.setDeadline(20ms);
    inTime.task.start();
    inTime.task.end({});
    Watched witness;
    // The witness never ends by itself, so it finishes only when its 60 ms deadline cancels it. By
    // then inTime's 20 ms deadline has long passed.
    witness.task.setDeadline(60ms);
    witness.task.start();
    ASSERT_TRUE(testing::waitUntil([&] { return witness.finished.count() == 1; }));
    EXPECT_EQ(inTime.task.stops, 0);
    EXPECT_EQ(inTime.finished.count(), 1);
    EXPECT_EQ(inTime.task.failure(), QString());
}

TEST(TaskTest, GoneBeforeItsDeliveryTellsNothing) {
    int told = 0;
    {
        // The task is destroyed at the end of the block while its finished delivery is still
        // queued. told staying 0 shows the delivery is dropped.
        ScriptedTask task;
        task.endAtOnce = true;
        QObject::connect(&task, &Task::finished, [&] { ++told; });
        task.start();
    }
    ASSERT_TRUE(testing::waitUntilIdle());
    EXPECT_EQ(told, 0);
}

QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromLatin1(text));
    return out;
}

// A chain of scripted tasks whose starts and stops are noted in one log. A step with a failure
// ends from the event loop with it ("" a success); one without waits to be cancelled.
struct Chain {
    QStringList log;
    ScriptedTask* running = nullptr;

    // Returns a factory that builds the task only when the sequence calls it, so "make" in the log
    // shows when each step was created. std::nullopt waits for a cancel, an empty string succeeds,
    // and any other text fails with it.
    TaskSequence::Make step(const QString& name, std::optional<QString> failure) {
        return [this, name, failure] {
            log.append(QStringLiteral("make ") + name);
            auto task = std::make_unique<ScriptedTask>();
            ScriptedTask* t = task.get();
            // Always points at the most recently made task, so a test can end it directly.
            running = t;
            t->onRun = [this, name, failure, t] {
                log.append(QStringLiteral("run ") + name);
                // Using t as the timer's context drops the ending if the task is deleted before
                // the event loop runs it.
                if (failure)
                    QTimer::singleShot(0, t, [t, failure] { t->end(*failure); });
            };
            t->onStop = [this, name] { log.append(QStringLiteral("stop ") + name); };
            return task;
        };
    }
};

TEST(TaskSequenceTest, RunsInOrderUntilItsRuleStopsIt) {
    const QString broken = QStringLiteral("broken");
    struct Case {
        const char* name;
        TaskSequence::GoOn goOn;
        QStringList log;
        QString failure;
    };
    // With no rule, the first failure stops the sequence: step 3 is never made, and the sequence
    // fails with "broken". A rule returning true goes on, and the sequence ends with no failure.
    const Case cases[] = {
        {"the first failure stops it", {}, lines({"make 1", "run 1", "make 2", "run 2"}), broken},
        {"a rule that goes on after failures",
         [](Task&) { return true; },
         lines({"make 1", "run 1", "make 2", "run 2", "make 3", "run 3"}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        TaskSequence sequence({chain.step(QStringLiteral("1"), QString()),
                               chain.step(QStringLiteral("2"), broken),
                               chain.step(QStringLiteral("3"), QString())},
                              c.goOn);
        QSignalSpy finished(&sequence, &Task::finished);
        sequence.start();
        ASSERT_TRUE(testing::waitUntil([&] { return finished.count() == 1; }));
        // Idling after finished lets any late make or run reach the log before it is compared.
        ASSERT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(chain.log, c.log);
        EXPECT_EQ(sequence.failure(), c.failure);
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST(TaskSequenceTest, TheNextTaskStartsFromTheEventLoopNotInsideTheLastOnesEnd) {
    Chain chain;
    TaskSequence sequence(
        {chain.step(QStringLiteral("1"), std::nullopt), chain.step(QStringLiteral("2"), QString())});
    QSignalSpy finished(&sequence, &Task::finished);
    sequence.start();
    ASSERT_TRUE(testing::waitUntil([&] { return chain.log.size() == 2; }));
    // Ends task 1 directly. The log right after still has two lines, so step 2 is made later, from
    // the event loop.
    chain.running->end({});
    EXPECT_EQ(chain.log, (lines({"make 1", "run 1"})));
    ASSERT_TRUE(testing::waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(chain.log, (lines({"make 1", "run 1", "make 2", "run 2"})));
    EXPECT_EQ(sequence.failure(), QString());
}

TEST(TaskSequenceTest, ACancelStopsTheTaskUnderWayAndStartsNoMore) {
    for (const bool betweenTasks : {false, true}) {
        SCOPED_TRACE(betweenTasks ? "between two tasks" : "while a task runs");
        Chain chain;
        // A rule that goes on even after a failure: the cancel alone must stop the sequence.
        TaskSequence sequence(
            {chain.step(QStringLiteral("1"), std::nullopt), chain.step(QStringLiteral("2"), QString())},
            [](Task&) { return true; });
        QSignalSpy finished(&sequence, &Task::finished);
        sequence.start();
        ASSERT_TRUE(testing::waitUntil([&] { return chain.log.size() == 2; }));
        // Once task 1 has ended, step 2 is only queued, so the cancel skips it entirely and
        // nothing is stopped. Without this, the cancel stops task 1 while it runs.
        if (betweenTasks)
            chain.running->end({}); // the next one is due from the event loop
        sequence.cancel(QStringLiteral("skipped"));
        ASSERT_TRUE(testing::waitUntil([&] { return finished.count() == 1; }));
        ASSERT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(chain.log,
                  betweenTasks ? lines({"make 1", "run 1"}) : lines({"make 1", "run 1", "stop 1"}));
        EXPECT_EQ(sequence.failure(), QStringLiteral("skipped"));
        EXPECT_EQ(finished.count(), 1);
    }
}

} // namespace
} // namespace corvalen::platform

#include "task_test.moc"
