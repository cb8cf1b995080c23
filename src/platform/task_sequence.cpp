/*
 * Runs a list of task factories as one task. `startNext` makes and starts one step and connects
 * its `finished` to `ended`. `ended` decides, deletes the step later and schedules either the next
 * step or the sequence's own `finish`. `m_cancelled` carries a cancel reason across the step's
 * end, so the sequence ends with that reason.
 */
#include "platform/task_sequence.h"

namespace corvalen::platform {

TaskSequence::TaskSequence(std::vector<Make> steps, GoOn goOn, QObject* parent)
    : Task(parent), m_steps(std::move(steps)), m_goOn(std::move(goOn)) {
    if (!m_goOn)
        m_goOn = [](Task& ended) { return ended.failure().isEmpty(); };
}

TaskSequence::~TaskSequence() = default;

void TaskSequence::run() {
    startNext();
}

void TaskSequence::startNext() {
    if (isFinished())
        return;
    // An empty list, or the last step done with goOn true, ends the sequence as a success.
    if (m_next >= m_steps.size()) {
        finish({});
        return;
    }
    m_current = m_steps[m_next++]();
    connect(m_current.get(), &Task::finished, this, &TaskSequence::ended);
    m_current->start();
}

void TaskSequence::ended() {
    Task& task = *m_current;
    // A pending cancel stops the chain whatever `goOn` says, and its reason replaces the step's
    // own failure.
    const bool goOn = !m_cancelled && m_goOn(task);
    const QString failure = m_cancelled.value_or(task.failure());
    // The task is still emitting: it goes from the event loop, and what follows comes from there.
    m_current.release()->deleteLater();
    if (goOn)
        QTimer::singleShot(0, this, &TaskSequence::startNext);
    else
        QTimer::singleShot(0, this, [this, failure] { finish(failure); });
}

void TaskSequence::stop(const QString& reason) {
    if (m_cancelled)
        return;
    m_cancelled = reason;
    // Between a step's end and the next step's start `m_current` is empty, so the cancel ends the
    // sequence at once; the queued `startNext` then returns because the sequence is finished.
    if (m_current && !m_current->isFinished())
        m_current->cancel(reason); // its end ends the sequence
    else
        finish(reason);
}

} // namespace corvalen::platform

#include "moc_task_sequence.cpp"
