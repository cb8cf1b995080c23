/*
 * Opens a web address in the browser by launching the desktop's opener as a detached process:
 * rundll32's URL handler on Windows, xdg-open elsewhere, with the encoded address as its own
 * argument.
 */
#include "shell.h"

#include <QProcess>

namespace corvalen::platform {

Result DesktopShell::openAddress(const QUrl& address) {
    const QString text = address.toString(QUrl::FullyEncoded);
#ifdef Q_OS_WIN
    const bool started = QProcess::startDetached(QStringLiteral("rundll32"),
                                                 {QStringLiteral("url.dll,FileProtocolHandler"), text});
#else
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), {text});
#endif
    // Failure here means only that the opener could not be launched; what the browser later does
    // with the address is not seen.
    if (!started)
        return Result::failure(QStringLiteral("cannot open %1 in the browser").arg(text));
    return Result::success();
}

} // namespace corvalen::platform
