#pragma once

#include "result.h"

#include <cassert>
#include <optional>
#include <QString>
#include <utility>

namespace corvalen::platform {

// A value, or the reason there is none in words the operator can read: the shape of every
// operation that gives something back and can fail (std::expected is C++23; this is its small
// C++20 stand-in). The caller shows the reason, or says in a comment why not.
template <typename T> class [[nodiscard]] Expected {
public:
    Expected(T value) : m_value(std::move(value)) {} // NOLINT(google-explicit-constructor)
    static Expected failure(QString reason) { return Expected(std::move(reason), FailureTag{}); }
    // A failed Result carried on as a failure of this type.
    static Expected failure(const Result& failed) { return failure(failed.error()); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    bool has_value() const { return ok(); }

    const T& value() const& {
        assert(ok());
        return *m_value;
    }
    T& value() & {
        assert(ok());
        return *m_value;
    }
    T&& value() && {
        assert(ok());
        return std::move(*m_value);
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    template <typename U> T value_or(U&& fallback) const& {
        return ok() ? *m_value : static_cast<T>(std::forward<U>(fallback));
    }

    // The reason of a failure; "" when there is a value.
    const QString& error() const { return m_error; }
    // Success or the same failure, without the value.
    Result result() const { return ok() ? Result::success() : Result::failure(m_error); }

private:
    struct FailureTag {};
    Expected(QString reason, FailureTag) : m_error(std::move(reason)) {}

    std::optional<T> m_value;
    QString m_error;
};

} // namespace corvalen::platform
