/*
 * Starts outside programs with the environment held in m_environment, in one of two ways. One runs
 * the program detached and reports a failure with the program's name and Qt's reason. The other
 * returns a process set up the same way but not started, for the caller to run.
 */
#include "programs.h"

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

std::unique_ptr<QProcess> QtPrograms::prepare(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(m_environment);
    // The child's output and errors go straight to this program's own.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    return process;
}

} // namespace corvalen::platform
