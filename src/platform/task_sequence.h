#pragma once

#include "platform/task.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvalen::platform {

// Tasks run one after another, as one task. Each is made when its turn comes and started from the
// event loop once the one before has finished, so a long chain never grows the stack. After each,
// `goOn` says whether the next runs (by default: only after a success); the sequence then ends
// with the failure of the task it stopped at, or with none. A cancel is passed to the task under
// way, and no later task starts.
class TaskSequence final : public Task {
    Q_OBJECT
public:
    using Make = std::function<std::unique_ptr<Task>()>;
    using GoOn = std::function<bool(Task& ended)>;

    explicit TaskSequence(std::vector<Make> steps, GoOn goOn = {}, QObject* parent = nullptr);
    ~TaskSequence() override;

protected:
    void run() override;
    void stop(const QString& reason) override;

private:
    void startNext();
    void ended();

    std::vector<Make> m_steps;
    GoOn m_goOn;
    std::size_t m_next = 0;
    std::unique_ptr<Task> m_current;
    std::optional<QString> m_cancelled; // the reason of a cancel, while the task under way ends
};

} // namespace corvalen::platform
