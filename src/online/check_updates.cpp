/*
 * Runs the start-up update stages one after another through a TaskSequence. stagesMadeBy gives the
 * sequence one maker per stage, and each calls prepareStage only when that stage's turn comes;
 * prepareStage records the index, builds the stage and wires its transfer and refusal signals to
 * the progress window and the report. After each stage stageEnded logs any failure, copies what
 * the report needs and says whether to go on. When the sequence finishes, or stop() comes before
 * it started, end() clears the transfer display and finish() sends the report.
 */
#include "check_updates.h"

#include "database_update.h"
#include "picture_update.h"
#include "platform/event_log.h"
#include "program_update.h"
#include "text_update.h"

namespace corvalen::online {

namespace {

// The enum order is the run order and also the index into kStageNames; StageCount is the number of
// stages made.
enum Stage { Program, Texts, Pictures, Database, StageCount };
const char* const kStageNames[] = {"program update", "preamble and instructions", "picture update",
                                   "database update"};

std::unique_ptr<UpdateStage> makeStage(int index, UpdateServices& services, UpdateFetcher& fetcher) {
    switch (index) {
    case Program:
        return std::make_unique<ProgramUpdateStage>(services, fetcher);
    case Texts:
        return std::make_unique<TextUpdateStage>(services, fetcher);
    case Pictures:
        return std::make_unique<PictureUpdateStage>(services, fetcher);
    // Database is the only index left among those made, so it takes the default.
    default:
        return std::make_unique<DatabaseUpdateStage>(services, fetcher);
    }
}

// Each stage made by `make` when its turn comes.
std::vector<platform::TaskSequence::Make>
stagesMadeBy(const std::function<std::unique_ptr<platform::Task>(int)>& make) {
    std::vector<platform::TaskSequence::Make> stages;
    for (int index = 0; index < StageCount; ++index)
        stages.push_back([make, index] { return make(index); });
    return stages;
}

} // namespace

void UpdateTask::finish(const UpdateReport& report) {
    Task::finish({}, [this, report] {
        // The report is set just before the signal, so report() read from a slot of `finished` is
        // already complete.
        m_report = report;
        emit finished(report);
    });
}

UpdateRun::UpdateRun(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress,
                     QObject* parent)
    : UpdateTask(parent), m_services(services), m_fetcher(fetcher), m_progress(progress),
      m_stages(stagesMadeBy([this](int index) { return prepareStage(index); }),
               [this](platform::Task& stage) { return stageEnded(static_cast<UpdateStage&>(stage)); }) {
    // The run ends once the stage under way has: from the event loop, after the stage's own end.
    connect(&m_stages, &platform::Task::finished, this, &UpdateRun::end);
}

UpdateRun::~UpdateRun() = default;

void UpdateRun::run() {
    m_progress.showCaption(kCheckingCaption.toString(), kCheckingDetail.toString());
    m_stages.start();
}

std::unique_ptr<platform::Task> UpdateRun::prepareStage(int index) {
    // Set before the stage is built, so stageEnded knows from this index which stage ended.
    m_stage = index;
    std::unique_ptr<UpdateStage> stage = makeStage(index, m_services, m_fetcher);
    connect(stage.get(), &UpdateStage::transfer, this,
            [this](qint64 done, qint64 total) { m_progress.showTransfer(done, total); });
    connect(stage.get(), &UpdateStage::refused, this, [this](const QString& notice) {
        // Each refusal is kept in the report and shown at once under the checking caption.
        m_report.refusals.append(notice);
        m_progress.showCaption(kCheckingCaption.toString(), notice);
    });
    return stage;
}

// Whether the next stage runs: after a failure too, but not once an installer was started.
bool UpdateRun::stageEnded(UpdateStage& stage) {
    if (!stage.failure().isEmpty())
        qCWarning(lcOnline).noquote() << kStageNames[m_stage] << "ended without a change:" << stage.failure();
    // These casts rest on m_stage naming the stage that makeStage built for that index.
    if (m_stage == Program)
        m_report.installerStarted = static_cast<ProgramUpdateStage&>(stage).installerStarted();
    if (m_stage == Database)
        m_report.dbDate = static_cast<DatabaseUpdateStage&>(stage).dbDate();
    // Once the program stage has started an installer, false stops the sequence and the later
    // stages never run.
    return !m_report.installerStarted;
}

void UpdateRun::stop(const QString& reason) {
    m_report.skipped = true;
    qCWarning(lcOnline).noquote() << "the updates end:" << reason;
    // Before the start there is nothing to cancel, so end() runs at once; otherwise the cancel
    // ends the stage under way and the sequence's finished leads to end().
    if (m_stages.state() == State::NotStarted)
        end(); // skipped before they started
    else
        m_stages.cancel(reason);
}

void UpdateRun::end() {
    // (0, 0) clears the transfer display before the report goes out.
    m_progress.showTransfer(0, 0);
    finish(m_report);
}

} // namespace corvalen::online

#include "moc_check_updates.cpp"
