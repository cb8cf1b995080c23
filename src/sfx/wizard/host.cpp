#include "host.h"

#include <QString>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>
#else
#include <QProcess>
#endif

#include <iterator>
#include <system_error>

namespace corvalen::sfx::wizard {

#ifndef Q_OS_WIN
namespace {

QString toQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace
#endif

std::filesystem::path ownExecutable(const char* argv0) {
#ifdef Q_OS_WIN
    (void)argv0;
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self;
    return std::filesystem::absolute(argv0 ? argv0 : "", error);
#endif
}

void openWithShell(const std::filesystem::path& file, const std::filesystem::path& workingFolder) {
#ifdef Q_OS_WIN
    // The working folder goes to the shell with the call; the process's own current folder stays.
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, workingFolder.c_str(), SW_SHOWNORMAL);
#else
    QProcess::startDetached(QStringLiteral("xdg-open"), {toQString(file)}, toQString(workingFolder));
#endif
}

} // namespace corvalen::sfx::wizard
