#pragma once

#include "result.h"

#include <memory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>

namespace corvalen::platform {

// The file name a program is started by on this system: "Setup.exe" on Windows, "Setup" elsewhere.
inline QString executableFileName(const QString& baseName) {
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

// Starts other programs, always with an argument list and never through a command line a shell
// would read.
class Programs {
public:
    virtual ~Programs() = default;
    // Starts the program and lets it run on its own (an installer that outlives this program).
    virtual Result startDetached(const QString& program, const QStringList& arguments) = 0;
    // A process set up to run the program (not yet started), for a caller that follows it through
    // its signals rather than waiting.
    virtual std::unique_ptr<QProcess> prepare(const QString& program, const QStringList& arguments) = 0;
};

// The real one, through QProcess. Every program it starts gets `environment`, so a test can give
// a started program a HOME of its own without changing the test's.
class QtPrograms final : public Programs {
public:
    explicit QtPrograms(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
        : m_environment(std::move(environment)) {}

    Result startDetached(const QString& program, const QStringList& arguments) override;
    std::unique_ptr<QProcess> prepare(const QString& program, const QStringList& arguments) override;

private:
    QProcessEnvironment m_environment;
};

} // namespace corvalen::platform
