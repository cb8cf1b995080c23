#pragma once

#include <QString>
#include <utility>

namespace corvalen::platform {

// What an operation that can fail gives back: success, or failure with its reason in words the
// operator can read ("cannot write /home/ann/.config/Velnix/Velnix.ini: No space left on device").
// The caller shows the reason, or says in a comment why it does not.
class [[nodiscard]] Result {
public:
    static Result success() { return Result(); }
    static Result failure(QString reason) { return Result(std::move(reason)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    // The reason of a failure; "" after a success.
    const QString& error() const { return m_error; }

    // For a run of operations that all go ahead: this result becomes the first failure among them.
    void keepFirstFailure(Result next) {
        if (ok() && !next.ok())
            *this = std::move(next);
    }

private:
    Result() = default;
    explicit Result(QString reason) : m_failed(true), m_error(std::move(reason)) {}

    bool m_failed = false;
    QString m_error;
};

} // namespace corvalen::platform
