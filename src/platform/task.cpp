/*
 * Carries the life cycle shared by every task: the state moves NotStarted, Running, Finished, and
 * only forward. `start` calls the subclass's `run`; `cancel` calls its `stop`; every ending goes
 * through `finish`, which records the failure, stops the deadline timer and emits the signals. The
 * single-shot deadline timer calls `timedOut`, and it can be paused and resumed around waits for
 * the operator.
 */
#include "platform/task.h"

namespace corvalen::platform {

Task::Task(QObject* parent) : QObject(parent) {
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Task::timedOut);
}

Task::~Task() = default;

void Task::start() {
    if (m_state != State::NotStarted)
        return;
    m_state = State::Running;
    if (m_limit)
        m_deadline.start(*m_limit);
    // `m_starting` marks that `run` is on the stack, so a `finish` made from inside it defers its
    // signals to the event loop.
    m_starting = true;
    run();
    m_starting = false;
}

void Task::setDeadline(std::chrono::milliseconds limit) {
    m_limit = limit;
    // Setting a deadline while running restarts the clock from now with the new limit, discarding
    // time already spent.
    if (isRunning())
        m_deadline.start(limit);
}

void Task::cancel(const QString& reason) {
    if (!isFinished())
        stop(reason);
}

void Task::timedOut() {
    // The limit is truncated to whole seconds: a 1,500 ms deadline reads "1 s".
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(m_limit.value_or(std::chrono::milliseconds(0)));
    cancel(QStringLiteral("it took longer than %1 s").arg(seconds.count()));
}

bool Task::finish(const QString& failure, std::function<void()> announce) {
    if (isFinished())
        return false;
    // The state changes before anything is emitted, so a `finish` or `cancel` called from a slot
    // of these signals finds the task already finished.
    m_state = State::Finished;
    m_failure = failure;
    m_deadline.stop();
    auto deliver = [this, announce = std::move(announce)] {
        if (announce)
            announce();
        emit finished();
    };
    if (m_starting)
        QTimer::singleShot(0, this, std::move(deliver)); // dropped when the task is gone by then
    else
        deliver();
    return true;
}

void Task::pauseDeadline() {
    if (!m_deadline.isActive())
        return;
    // The time left is kept in milliseconds; -1 means nothing is paused, which `resumeDeadline`
    // checks before restarting the timer.
    m_pausedLeftMs = m_deadline.remainingTime();
    m_deadline.stop();
}

void Task::resumeDeadline() {
    if (isRunning() && m_pausedLeftMs >= 0)
        m_deadline.start(m_pausedLeftMs);
    m_pausedLeftMs = -1;
}

} // namespace corvalen::platform

#include "moc_task.cpp"
