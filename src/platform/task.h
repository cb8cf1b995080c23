#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <QObject>
#include <QString>
#include <QTimer>

namespace corvalen::platform {

// Work that takes time, driven by the event loop: started once, finished exactly once, cancelled
// with a reason, and bounded by an optional deadline. A task class says what its work is (`run`),
// how it stops (`stop`), and ends through `finish`, which keeps the first ending and ignores every
// later one, so a cancel that races the work's own end, or a step that ends twice, cannot give a
// second `finished`. `finished` never comes from inside start(): a task that ends at once delivers
// it from the event loop, after its starter has returned and connected what it wants.
//
// A task's typed result goes out through a signal of its own class (Qt signals take no template),
// emitted by `finishWith` inside the same once-only step, just before the plain `finished()`.
class Task : public QObject {
    Q_OBJECT
public:
    enum class State { NotStarted, Running, Finished };

    explicit Task(QObject* parent = nullptr);
    ~Task() override;

    State state() const { return m_state; }
    bool isRunning() const { return m_state == State::Running; }
    bool isFinished() const { return m_state == State::Finished; }
    // Why the task failed or was cancelled; "" while it runs and after a success.
    const QString& failure() const { return m_failure; }

    // Runs the work. Only the first call counts; a task cancelled before it never runs.
    void start();
    // Ends the task soon with `reason` as its failure (at once, for most tasks). Nothing once it
    // has finished. Before start() the task finishes with the reason and never runs.
    void cancel(const QString& reason);

    // From start() on the task may take this long; then `timedOut` cancels it. Set before start(),
    // or in `run` (the clock starts then).
    void setDeadline(std::chrono::milliseconds limit);

signals:
    void progress(qint64 done, qint64 total); // total is -1 while unknown
    void finished();

protected:
    virtual void run() = 0;
    // Stops the work under way and ends the task with `reason` as its failure, through `finish`
    // now or from a later turn of the event loop.
    virtual void stop(const QString& reason) = 0;
    // The deadline passed. By default the task is cancelled, saying how long it was given.
    virtual void timedOut();

    // Ends the task: the first call keeps `failure` ("" for a success), calls `announce` (the
    // class's typed signal) and emits `finished`; later calls do nothing and return false.
    bool finish(const QString& failure, std::function<void()> announce = {});
    // The same, emitting the class's own signal with `result`.
    template <class Self, class R>
    bool finishWith(void (Self::*signal)(const R&), R result, const QString& failure) {
        return finish(failure, [self = static_cast<Self*>(this), signal, result = std::move(result)] {
            emit(self->*signal)(result);
        });
    }

    // The deadline's clock stops while the task waits for the operator, and runs on afterwards.
    void pauseDeadline();
    void resumeDeadline();
    std::optional<std::chrono::milliseconds> timeLimit() const { return m_limit; }

private:
    State m_state = State::NotStarted;
    QString m_failure;
    std::optional<std::chrono::milliseconds> m_limit;
    QTimer m_deadline;
    int m_pausedLeftMs = -1;
    bool m_starting = false;
};

} // namespace corvalen::platform
