#pragma once

#include "online/check_updates.h"
#include "online/database_update.h"
#include "online/picture_update.h"
#include "online/program_update.h"
#include "online/text_update.h"
#include "support/wait.h"

#include <gtest/gtest.h>

// The stages run to their end from the event loop, for tests that look at what a whole stage did.
namespace corvalen::online {

// Generous: a stage against loopback ends in well under a second; a loaded machine may be slow.
inline constexpr int kStageWaitMs = 120'000;

inline platform::Result runToEnd(UpdateStage& stage) {
    std::optional<platform::Result> result;
    QObject::connect(&stage, &UpdateStage::finished, &stage,
                     [&result](const platform::Result& r) { result = r; });
    stage.start();
    EXPECT_TRUE(testing::waitUntil([&] { return result.has_value(); }, kStageWaitMs));
    return result.value_or(platform::Result::failure(QStringLiteral("never finished")));
}

inline bool runProgramUpdate(UpdateServices& services, UpdateFetcher& fetcher) {
    ProgramUpdateStage stage(services, fetcher);
    (void)runToEnd(stage);
    return stage.installerStarted();
}

inline void runTextUpdate(UpdateServices& services, UpdateFetcher& fetcher) {
    TextUpdateStage stage(services, fetcher);
    (void)runToEnd(stage);
}

inline void runPictureUpdate(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress&) {
    PictureUpdateStage stage(services, fetcher);
    (void)runToEnd(stage);
}

inline QString runDatabaseUpdate(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress&) {
    DatabaseUpdateStage stage(services, fetcher);
    (void)runToEnd(stage);
    return stage.dbDate();
}

inline UpdateReport checkForUpdates(UpdateServices& services, UpdateFetcher& fetcher,
                                    UpdateProgress& progress) {
    UpdateRun run(services, fetcher, progress);
    bool finished = false;
    QObject::connect(&run, &UpdateRun::finished, &run, [&finished] { finished = true; });
    run.start();
    EXPECT_TRUE(testing::waitUntil([&] { return finished; }, kStageWaitMs));
    return run.report();
}

} // namespace corvalen::online
