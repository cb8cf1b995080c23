#pragma once

#include "result.h"

#include <QList>
#include <QUrl>

namespace corvalen::platform {

// Hands a web address to the user's browser without waiting for it.
class Shell {
public:
    virtual ~Shell() = default;
    virtual Result openAddress(const QUrl& address) = 0;
};

// The desktop's own opener, started with the address as its one argument (never through a
// command line a shell would read).
class DesktopShell final : public Shell {
public:
    Result openAddress(const QUrl& address) override;
};

// Keeps what it was asked to open.
class RecordingShell final : public Shell {
public:
    Result openAddress(const QUrl& address) override {
        opened.append(address);
        return Result::success();
    }
    QList<QUrl> opened;
};

} // namespace corvalen::platform
