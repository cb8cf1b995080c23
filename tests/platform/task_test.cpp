#include "platform/task.h"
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

    void end(const QString& failure) { finishWith(&ScriptedTask::ended, failure, failure); }

signals:
    void ended(const QString& failure);

protected:
    void run() override {
        ++runs;
        if (endAtOnce)
            end({});
    }
    void stop(const QString& reason) override {
        ++stops;
        end(reason);
    }
};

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
    cancelledFirst.task.cancel(QStringLiteral("not wanted"));
    EXPECT_EQ(cancelledFirst.finished.count(), 1);
    EXPECT_EQ(cancelledFirst.task.failure(), QStringLiteral("not wanted"));
    cancelledFirst.task.start();
    EXPECT_EQ(cancelledFirst.task.runs, 0);

    Watched twice;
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
    EXPECT_EQ(late.task.failure(), QStringLiteral("it took longer than 0 s"));

    // A task that ended in time is not cancelled when its deadline would have passed (a later
    // deadline of another task tells when it would have).
    Watched inTime;
    inTime.task.setDeadline(20ms);
    inTime.task.start();
    inTime.task.end({});
    Watched witness;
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
        ScriptedTask task;
        task.endAtOnce = true;
        QObject::connect(&task, &Task::finished, [&] { ++told; });
        task.start();
    }
    ASSERT_TRUE(testing::waitUntilIdle());
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace corvalen::platform

#include "task_test.moc"
