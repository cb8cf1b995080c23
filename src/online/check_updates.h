#pragma once

#include "platform/task_sequence.h"
#include "update_fetch.h"
#include "update_progress.h"
#include "update_services.h"
#include "update_stage.h"

#include <memory>
#include <QObject>

namespace corvalen::online {

// The start-up updates as one task: started once, `finished` exactly once with what the start-up
// learns, and `skip()` (a cancel) as the operator's way out: the running stage ends at once,
// changing nothing, and so do the stages after it; `finished` follows from the event loop.
class UpdateTask : public platform::Task {
    Q_OBJECT
public:
    using Task::Task;
    void skip() { cancel(QStringLiteral("skipped by the operator")); }
    // What the start-up learnt; complete once `finished` went out.
    const UpdateReport& report() const { return m_report; }

signals:
    void finished(const corvalen::online::UpdateReport& report);

protected:
    // Keeps the report and emits `finished`, once.
    void finish(const UpdateReport& report);

private:
    UpdateReport m_report;
};

// The start-up updates as a sequence of stages driven by the event loop, in their order: the
// program, the preamble and instructions, the pictures, the station database. Each stage gives up
// on its own failure and the next one runs; a server that could not be reached or ran out of time
// is asked nothing more in this start. Ends at once when a new build's installer was started.
class UpdateRun final : public UpdateTask {
    Q_OBJECT
public:
    UpdateRun(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress,
              QObject* parent = nullptr);
    ~UpdateRun() override;

private:
    void run() override;
    void stop(const QString& reason) override;
    // The stage at `index`, its progress and refusals told to the window.
    std::unique_ptr<platform::Task> prepareStage(int index);
    bool stageEnded(UpdateStage& stage);
    void end();

    UpdateServices& m_services;
    UpdateFetcher& m_fetcher;
    UpdateProgress& m_progress;
    platform::TaskSequence m_stages;
    int m_stage = -1; // the index of the stage under way or last run
    UpdateReport m_report;
};

} // namespace corvalen::online
