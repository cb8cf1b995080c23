#include "platform/deferred_disk_sync.h"
#include "support/thread_disk_sync.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::platform {
namespace {

using testing::ThreadRecordingDiskSync;

class DeferredDiskSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file.setFileName(dir.filePath(QStringLiteral("qtx.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("W1AW"), 4);
        file.flush();
    }
    // Syncs away what was held and waits for the answer.
    std::optional<Result> syncAway(DeferredDiskSync& deferred, QObject* context) {
        std::optional<Result> answer;
        deferred.syncHeldAway(context, [&answer](const Result& r) { answer = r; });
        if (!testing::waitUntil([&] { return answer.has_value(); }))
            return std::nullopt;
        return answer;
    }

    QTemporaryDir dir;
    QFile file;
    ThreadRecordingDiskSync target;
    QObject context;
};

TEST_F(DeferredDiskSyncTest, SyncsOnlyWhileNotHolding) {
    DeferredDiskSync deferred(target);
    ASSERT_TRUE(deferred.syncData(file));
    ASSERT_TRUE(deferred.syncFolder(dir.path()));
    ASSERT_EQ(target.syncs().size(), 2u);
    EXPECT_TRUE(target.syncs()[0].onMainThread);
    EXPECT_TRUE(target.syncs()[1].onMainThread);
}

TEST_F(DeferredDiskSyncTest, HeldSyncsAreMadeLaterOnAnotherThreadInTheirOrder) {
    for (const auto& [what, fileHeld] : {std::pair(DeferredDiskSync::Hold::FilesAndFolders, true),
                                         std::pair(DeferredDiskSync::Hold::FoldersOnly, false)}) {
        SCOPED_TRACE(fileHeld);
        ThreadRecordingDiskSync own;
        DeferredDiskSync deferred(own);
        deferred.hold(what);
        ASSERT_TRUE(deferred.syncData(file));
        ASSERT_TRUE(deferred.syncFolder(dir.path()));
        // A file written beside its place is synced at once, before it is renamed into it.
        ASSERT_EQ(own.syncs().size(), fileHeld ? 0u : 1u);

        const std::optional<Result> answer = syncAway(deferred, &context);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(*answer);
        const std::vector<ThreadRecordingDiskSync::Sync> syncs = own.syncs();
        ASSERT_EQ(syncs.size(), 2u);
        EXPECT_EQ(syncs[0].path, file.fileName());
        EXPECT_EQ(syncs[0].onMainThread, !fileHeld);
        EXPECT_EQ(syncs[1].path, dir.path());
        EXPECT_TRUE(syncs[1].folder);
        EXPECT_FALSE(syncs[1].onMainThread);

        ASSERT_TRUE(deferred.syncFolder(dir.path())); // holding ended
        EXPECT_TRUE(own.syncs().back().onMainThread);
    }
}

TEST_F(DeferredDiskSyncTest, AFailedSyncIsAnsweredAndAFileNoLongerThereToo) {
    target.failWith(QStringLiteral("the disk is full"));
    DeferredDiskSync deferred(target);
    deferred.hold();
    ASSERT_TRUE(deferred.syncFolder(dir.path())); // held: its failure comes later
    std::optional<Result> answer = syncAway(deferred, &context);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->error(), QStringLiteral("the disk is full"));

    ThreadRecordingDiskSync working;
    DeferredDiskSync again(working);
    again.hold();
    ASSERT_TRUE(again.syncData(file));
    file.close();
    ASSERT_TRUE(file.remove());
    answer = syncAway(again, &context);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->error().startsWith(file.fileName())) << answer->error().toStdString();
}

TEST_F(DeferredDiskSyncTest, NoAnswerGoesToAContextThatIsGoneButTheSyncsAreMade) {
    bool answered = false;
    {
        DeferredDiskSync deferred(target);
        deferred.hold();
        ASSERT_TRUE(deferred.syncFolder(dir.path()));
        auto gone = std::make_unique<QObject>();
        deferred.syncHeldAway(gone.get(), [&answered](const Result&) { answered = true; });
        gone.reset();
    } // waits for the syncs
    ASSERT_EQ(target.syncs().size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace corvalen::platform
