#include "check_updates.h"

#include "database_update.h"
#include "picture_update.h"
#include "platform/event_log.h"
#include "program_update.h"
#include "text_update.h"

#include <QTimer>

namespace corvalen::online {

namespace {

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
    default:
        return std::make_unique<DatabaseUpdateStage>(services, fetcher);
    }
}

} // namespace

void UpdateTask::finish(const UpdateReport& report) {
    Task::finish({}, [this, report] {
        m_report = report;
        emit finished(report);
    });
}

UpdateRun::UpdateRun(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress,
                     QObject* parent)
    : UpdateTask(parent), m_services(services), m_fetcher(fetcher), m_progress(progress) {}

UpdateRun::~UpdateRun() = default;

void UpdateRun::run() {
    m_progress.showCaption(kCheckingCaption.toString(), kCheckingDetail.toString());
    startStage(Program);
}

void UpdateRun::startStage(int index) {
    if (index >= StageCount || m_report.skipped) {
        end();
        return;
    }
    m_stage = makeStage(index, m_services, m_fetcher);
    UpdateStage* stage = m_stage.get();
    connect(stage, &UpdateStage::transfer, this,
            [this](qint64 done, qint64 total) { m_progress.showTransfer(done, total); });
    connect(stage, &UpdateStage::refused, this, [this](const QString& notice) {
        m_report.refusals.append(notice);
        m_progress.showCaption(kCheckingCaption.toString(), notice);
    });
    connect(stage, &UpdateStage::finished, this,
            [this, index](const platform::Result& result) { stageEnded(index, result); });
    stage->start();
}

void UpdateRun::stageEnded(int index, const platform::Result& result) {
    if (!result)
        qCWarning(lcOnline).noquote() << kStageNames[index] << "ended without a change:" << result.error();
    if (index == Program)
        m_report.installerStarted = static_cast<ProgramUpdateStage*>(m_stage.get())->installerStarted();
    if (index == Database)
        m_report.dbDate = static_cast<DatabaseUpdateStage*>(m_stage.get())->dbDate();
    // The stage is still emitting; it goes from the event loop, and the next one starts from there
    // too, so that no chain of stages grows the stack.
    m_stage.release()->deleteLater();
    if (m_report.installerStarted || m_report.skipped) {
        QTimer::singleShot(0, this, [this] { end(); });
        return;
    }
    QTimer::singleShot(0, this, [this, index] { startStage(index + 1); });
}

// The run ends once the stage under way has: from the event loop, after the stage's own end.
void UpdateRun::stop(const QString& reason) {
    if (m_report.skipped)
        return;
    m_report.skipped = true;
    qCWarning(lcOnline).noquote() << "the updates end:" << reason;
    if (m_stage)
        m_stage->cancel(reason);
    else if (!isRunning())
        end(); // skipped before they started
}

void UpdateRun::end() {
    if (isFinished())
        return;
    m_progress.showTransfer(0, 0);
    finish(m_report);
}

} // namespace corvalen::online
