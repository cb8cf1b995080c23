/*
 * Base of the start-up update stages. run sets the task deadline from the subclass's deadline()
 * and calls runStage. Subclasses chain fetch, fetchServerDate and runProgram through callbacks,
 * one piece of work at a time, because m_transfer, m_process and the single-shot m_workClock hold
 * only the work in flight. finish stops that work and reports through Task::finish once, clearing
 * the progress bar before emitting finished. A timeout of the stage or of one download marks the
 * server gone in the shared fetcher, so later stages refuse their downloads at once.
 */
#include "update_stage.h"

#include "platform/event_log.h"
#include "validators.h"

namespace corvalen::online {

namespace {

QString inSeconds(std::chrono::milliseconds ms) {
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(ms).count());
}

} // namespace

UpdateStage::UpdateStage(UpdateServices& services, UpdateFetcher& fetcher, QObject* parent)
    : Task(parent), m_services(services), m_fetcher(fetcher) {
    // Single shot: each download or program arms the clock once with its own limit.
    m_workClock.setSingleShot(true);
}

UpdateStage::~UpdateStage() {
    // A stage destroyed mid-work disconnects everything first, so no callback reaches a destroyed
    // object.
    stopWork();
}

QString UpdateStage::caption() const {
    return kCheckingCaption.toString();
}

void UpdateStage::run() {
    setDeadline(deadline());
    runStage();
}

void UpdateStage::stop(const QString& reason) {
    finish(platform::Result::failure(reason));
}

void UpdateStage::timedOut() {
    // A server that could not finish in time this start is not asked again until the next.
    m_fetcher.noteGone(QStringLiteral("the server did not finish in time"));
    cancel(QStringLiteral("the stage ran out of time"));
}

void UpdateStage::stopWork() {
    m_workClock.stop();
    // Drops the timeout lambda of the finished work; without this, the next piece of work's
    // timeout would also run the old lambdas.
    m_workClock.disconnect(this);
    if (m_transfer) {
        m_transfer->disconnect(this);
        m_transfer->cancel();
        // Deleted from the event loop: the transfer may be in the middle of emitting.
        m_transfer.release()->deleteLater();
    }
    if (m_process) {
        m_process->disconnect(this);
        // If the process had already ended, no finished signal will come to delete it, so it is
        // deleted directly below.
        m_process->kill();
        // Reaped in the background: the window never waits for it.
        QProcess* process = m_process.release();
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    }
}

void UpdateStage::finish(const platform::Result& result) {
    // A second finish does nothing, which keeps finished to one emission.
    if (isFinished())
        return; // the work of a finished stage is stopped already
    stopWork();
    // The result is captured by value, so it outlives this call.
    Task::finish(result.error(), [this, result] {
        emit transfer(0, 0);
        emit finished(result);
    });
}

void UpdateStage::refuse(const QString& notice, const QString& reason) {
    qCWarning(lcOnline).noquote() << notice << "-" << reason;
    emit refused(notice);
}

void UpdateStage::fetchServerDate(const QString& path, const QString& what,
                                  std::function<void(QDate serverDay, const QByteArray& dateFile)> then) {
    // The check accepts any body, because checkServerDate needs today's date and runs in the
    // callback instead.
    fetch(
        path, m_services.budgets.smallFile, [](const QByteArray&) { return platform::Result::success(); },
        [this, what, then = std::move(then)](platform::Expected<QByteArray> body) {
            const std::optional<QDate> serverDay =
                body ? checkServerDate(*body, m_services.clock.today()) : std::nullopt;
            if (!serverDay) {
                qCWarning(lcOnline).noquote()
                    << "no" << what
                    << "date:" << (body ? QStringLiteral("the server's date is not a date") : body.error());
                // A body that is no date ends the stage with "no <what> date"; a failed download
                // ends it with the download's own reason.
                finish(body ? platform::Result::failure(QStringLiteral("no %1 date").arg(what))
                            : body.result());
                return;
            }
            then(*serverDay, *body);
        });
}

void UpdateStage::fetch(const QString& path, const FetchBudget& budget, Check check, Then then) {
    m_transfer = m_fetcher.start(path, budget);
    // When the fetcher refuses, then runs synchronously with the fetcher's reason, before any
    // progress signal.
    if (!m_transfer) {
        then(platform::Expected<QByteArray>::failure(m_fetcher.goneReason()));
        return;
    }
    // A total of -1 makes the bar show movement while the size is unknown.
    emit transfer(0, -1);
    connect(m_transfer.get(), &platform::Transfer::progress, this, &UpdateStage::transfer);
    // stopWork cancels the transfer and disconnects its finished handler, so then runs only from
    // here after a deadline.
    connect(&m_workClock, &QTimer::timeout, this, [this, path, budget, then] {
        stopWork();
        m_fetcher.noteGone(QStringLiteral("no whole reply within ") + inSeconds(budget.deadline) +
                           QStringLiteral(" s"));
        emit transfer(0, 0);
        then(platform::Expected<QByteArray>::failure(path + QStringLiteral(" did not arrive within ") +
                                                     inSeconds(budget.deadline) + QStringLiteral(" s")));
    });
    m_workClock.start(budget.deadline);
    connect(
        m_transfer.get(), &platform::Transfer::finished, this,
        [this, path, check = std::move(check),
         then = std::move(then)](const platform::TransferOutcome& outcome) {
            // The timer is stopped and disconnected first, so it cannot fire after the reply has
            // arrived.
            m_workClock.stop();
            m_workClock.disconnect(this);
            // deleteLater is used because the transfer is still emitting this very signal.
            m_transfer.release()->deleteLater();
            emit transfer(0, 0);
            // Told before any check, so an unreachable server is recorded even when then ends the
            // stage.
            m_fetcher.note(outcome);
            if (!outcome.ok()) {
                then(platform::Expected<QByteArray>::failure(path + QStringLiteral(": ") + outcome.error));
                return;
            }
            // Only a successful reply is checked, and a refusal is prefixed with the path, for
            // example "updates/build.txt: the text is empty".
            if (platform::Result checked = check(outcome.body); !checked) {
                then(platform::Expected<QByteArray>::failure(path + QStringLiteral(": ") + checked.error()));
                return;
            }
            then(outcome.body);
        });
}

void UpdateStage::runProgram(const QString& program, const QStringList& arguments,
                             std::chrono::milliseconds limit,
                             std::function<void(platform::Expected<int>)> then) {
    // The process is started only at the end, after every connection is made, so no signal is
    // missed.
    m_process = m_services.programs.prepare(program, arguments);
    QProcess* process = m_process.get();
    connect(&m_workClock, &QTimer::timeout, this, [this, program, limit, then] {
        stopWork();
        then(platform::Expected<int>::failure(program + QStringLiteral(" did not end within ") +
                                              inSeconds(limit) + QStringLiteral(" s")));
    });
    connect(process, &QProcess::errorOccurred, this, [this, program, then](QProcess::ProcessError error) {
        // Only a failed start is handled here; other errors are left to the finished handler or to
        // the work clock.
        if (error != QProcess::FailedToStart)
            return;
        // errorString is read before stopWork releases and kills the process.
        const QString why = m_process->errorString();
        stopWork();
        then(platform::Expected<int>::failure(QStringLiteral("cannot start ") + program +
                                              QStringLiteral(": ") + why));
    });
    connect(process, &QProcess::finished, this,
            [this, program, then](int exitCode, QProcess::ExitStatus status) {
                m_workClock.stop();
                m_workClock.disconnect(this);
                m_process.release()->deleteLater();
                // A crash is a failure, but any normal exit, nonzero included, is handed on for
                // the caller to judge.
                if (status == QProcess::CrashExit)
                    then(platform::Expected<int>::failure(program + QStringLiteral(" ended abnormally")));
                else
                    then(exitCode);
            });
    m_workClock.start(limit);
    process->start();
}

platform::Answer UpdateStage::ask(const platform::Message& message) {
    // Pausing the deadline means an operator's slow answer does not use up the stage's time.
    pauseDeadline();
    const platform::Answer answer = m_services.prompts.ask(message);
    resumeDeadline();
    return answer;
}

} // namespace corvalen::online

#include "moc_update_stage.cpp"
