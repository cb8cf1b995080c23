#include "programs.h"

#include <QEventLoop>
#include <QProcess>

namespace corvalen::platform {

Result QtPrograms::startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(m_environment);
    if (!process.startDetached())
        return Result::failure(QStringLiteral("cannot start ") + program + QStringLiteral(": ") +
                               process.errorString());
    return Result::success();
}

ProgramEnd QtPrograms::runAndWait(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setProcessEnvironment(m_environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec();
    ProgramEnd end;
    if (process.error() == QProcess::FailedToStart) {
        end.error = QStringLiteral("cannot start ") + program + QStringLiteral(": ") + process.errorString();
    } else if (process.exitStatus() == QProcess::CrashExit) {
        end.error = program + QStringLiteral(" ended abnormally");
    } else {
        end.exitStatus = process.exitCode();
    }
    return end;
}

std::unique_ptr<QProcess> QtPrograms::prepare(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(m_environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    return process;
}

} // namespace corvalen::platform
