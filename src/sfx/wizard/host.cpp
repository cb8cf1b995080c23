#include "host.h"

#include <QString>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <windows.h>
#else
#include <QProcess>
#endif

#include <iterator>
#include <system_error>

namespace corvalen::sfx::wizard {

namespace {

QString toQString(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromStdString(path.string());
#endif
}

} // namespace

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
    // The shell takes the process's current folder as the opened program's working folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(toQString(workingFolder));
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(file)));
    QDir::setCurrent(previous);
#else
    QProcess::startDetached(QStringLiteral("xdg-open"), {toQString(file)}, toQString(workingFolder));
#endif
}

} // namespace corvalen::sfx::wizard
