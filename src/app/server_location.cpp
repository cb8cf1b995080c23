#include "server_location.h"

#include "platform/password_mask.h"
#include "settings/catalogue.h"

#include <QDir>

namespace corvalen::app {
namespace {

ServerAddress refused(const QString& text, const QString& why) {
    return ServerAddress::failure(
        QStringLiteral("\"%1\" IS NOT A SERVER ADDRESS: %2").arg(platform::withoutPasswords(text), why));
}

QUrl withFolderSlash(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

} // namespace

ServerAddress parseServerUrl(const QString& text, const QString& workingFolder) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refused(trimmed, QStringLiteral("it is empty"));

    if (!trimmed.contains(QStringLiteral("://"))) {
        // A folder path: a net may publish its distribution on a shared drive.
        if (QDir::isRelativePath(trimmed) && workingFolder.isEmpty())
            return refused(trimmed, QStringLiteral("a folder must be given from the root"));
        // absoluteFilePath leaves an absolute path as it is, so the working folder matters only
        // for a relative one: "../dist" from "/home/op/run" becomes "/home/op/dist".
        const QString folder = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(trimmed));
        return withFolderSlash(QUrl::fromLocalFile(folder));
    }

    // StrictMode refuses malformed text instead of repairing it, so errorString can say what is
    // wrong.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return refused(trimmed, url.errorString());
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("ftp") && scheme != QLatin1String("file"))
        return refused(trimmed, QStringLiteral("only http, https, ftp and file addresses are served"));
    if (scheme != QLatin1String("file") && url.host().isEmpty())
        return refused(trimmed, QStringLiteral("it names no host"));
    // Server paths are appended to the address; a query or fragment would end up in front of them.
    if (url.hasQuery() || url.hasFragment())
        return refused(trimmed, QStringLiteral("it carries a query or a fragment"));
    return withFolderSlash(url);
}

QString dataFolder(const QString& programFolder) {
    const QDir program(programFolder);
    // A "distribution" folder beside the program marks the build tree, which is used as it is.
    if (program.exists(QStringLiteral("distribution")))
        return programFolder;
    // For example, "/usr/bin" gives "/usr/bin/../share/corvalen", cleaned to
    // "/usr/share/corvalen".
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/corvalen")));
    return QDir(installed).exists() ? installed : programFolder;
}

QString sampleDistributionFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("distribution"));
}

ServerAddress serverBaseUrl(const platform::SettingsStore& settings, const QString& commandLineOverride,
                            const QString& sampleFolder, const QString& workingFolder) {
    if (!commandLineOverride.trimmed().isEmpty())
        return parseServerUrl(commandLineOverride, workingFolder);
    const QString stored = settings::read(settings, settings::kServerBaseUrl);
    if (!stored.trimmed().isEmpty())
        return parseServerUrl(stored, QString()); // the working folder changes from run to run
    return withFolderSlash(QUrl::fromLocalFile(QDir::cleanPath(sampleFolder)));
}

FtpChoice ftpAccount(const platform::SettingsStore& settings, const QString& password, const QUrl& baseUrl) {
    platform::FtpAccount account;
    account.user = settings::read(settings, settings::kServerFtpUser);
    account.password = password;

    QString server = settings::read(settings, settings::kServerFtpUrl).trimmed();
    // With no FTP address stored, the web side's host is used on port 21. A file or folder address
    // has no host, and so it has no FTP side.
    if (server.isEmpty()) {
        if (baseUrl.host().isEmpty()) {
            return FtpChoice::failure(
                QStringLiteral("THE SERVER %1 HAS NO FTP SIDE: SET \"%2\" IN SECTION \"%3\"")
                    .arg(platform::shownAddress(baseUrl), QLatin1String(settings::kServerFtpUrl.key),
                         QLatin1String(settings::kServerFtpUrl.section)));
        }
        server = QStringLiteral("ftp://") + baseUrl.host();
    } else if (!server.contains(QStringLiteral("://"))) {
        // A bare "host" or "host:2121" gets the scheme first, so that QUrl reads the host and port
        // instead of taking "host" as a scheme.
        server.prepend(QStringLiteral("ftp://"));
    }

    const QUrl url(server, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("ftp") || url.host().isEmpty()) {
        return FtpChoice::failure(
            QStringLiteral("\"%1\" IS NOT AN FTP SERVER ADDRESS").arg(platform::withoutPasswords(server)));
    }
    // Only the host and port name the server; the upload chooses its own folder.
    QUrl root;
    root.setScheme(QStringLiteral("ftp"));
    root.setHost(url.host());
    // port(21) gives 21 when none is written. A user or password in the stored text is dropped,
    // since the account's own come from the settings.
    root.setPort(url.port(21));
    root.setPath(QStringLiteral("/"));
    account.server = root;
    return account;
}

} // namespace corvalen::app
