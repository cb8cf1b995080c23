/*
 * Runs one FTP session through a single easy handle and one CurlRunner, whose multi handle keeps
 * the connection between runs. A first run without a body logs in and changes into the folder; the
 * same handle is then switched to uploading and run once per file, so each store reuses the
 * logged-in connection in that folder. Progress counts the bytes of files already stored plus the
 * current file's bytes, against the sum of all local sizes taken before the session starts. The
 * first failure returns at once with an error naming the operation, the server as shownAddress
 * shows it, and the reason.
 */
#include "platform/curl_ftp_session.h"

#include "platform/curl_runner.h"
#include "platform/password_mask.h"

#include <QFile>
#include <QFileInfo>

namespace corvalen::platform {

namespace {

// The folder's URL on the server, ending in "/": libcurl changes into each of its parts in turn,
// starting from the folder the login lands in.
QUrl folderUrl(const QUrl& server, const QString& folder) {
    QString path = server.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // Example: server path "/pub" and folder "/logs" give "/pub/" + "logs/" = "/pub/logs/"; an
    // empty folder leaves just "/pub/", the login folder.
    QString relative = folder;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (!relative.isEmpty() && !relative.endsWith(QLatin1Char('/')))
        relative += QLatin1Char('/');
    QUrl url = server;
    url.setPath(path + relative);
    return url;
}

// Keeps the file open for the read callback and records a read error, since the callback can only
// answer libcurl with an abort code.
struct Upload {
    QFile file;
    bool readFailed = false;
};

// libcurl asks for at most size * count bytes; a read of 0 at the end of the file ends the upload,
// and a read error aborts the run and is reported from readFailed, not from libcurl's message.
size_t readUpload(char* buffer, size_t size, size_t count, void* userData) {
    auto* upload = static_cast<Upload*>(userData);
    const qint64 got = upload->file.read(buffer, qint64(size * count));
    if (got < 0) {
        upload->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(got);
}

void setUrl(CURL* easy, const QUrl& url) {
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, address.constData()); // libcurl keeps its own copy
}

} // namespace

TransferOutcome runFtpSession(TransferWork& transfer, const FtpAccount& account, const QString& folder,
                              const std::vector<FtpPut>& files, const TransferLimits& limits) {
    TransferOutcome outcome;
    const QString where = shownAddress(account.server);
    const auto failed = [&](const QString& operation, const QString& reason) {
        outcome.error = operation + QStringLiteral(" failed on ") + where + QStringLiteral(": ") + reason;
        return outcome;
    };

    // A file that cannot be found counts 0 here; its open fails later and ends the session.
    qint64 total = 0;
    for (const FtpPut& put : files)
        total += QFileInfo(put.localPath).size();
    qint64 before = 0; // bytes of the files already stored
    CurlRunner runner(limits, transfer.cancelSignal(),
                      [&](qint64 done, qint64) { transfer.reportProgress(before + done, total); });
    EasyHandle easy = makeEasyHandle(); // after the runner: cleaned up before the session closes
    const QString changeFolder = QStringLiteral("CD  ") + folder;
    transfer.reportStep(changeFolder);
    if (!easy)
        return failed(changeFolder, QStringLiteral("cannot start libcurl"));
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    curl_easy_setopt(easy.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy.get(), CURLOPT_PASSWORD, password.constData());

    // Logs in and changes into the folder without moving a file.
    const QUrl inFolder = folderUrl(account.server, folder);
    setUrl(easy.get(), inFolder);
    curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
    CurlRun run = runner.run(easy.get());
    // Status and reachability are copied before the error check, so a failed outcome still carries
    // the reply code and whether the server was reachable.
    outcome.status = run.status;
    outcome.serverUnreachable = run.serverUnreachable;
    if (!run.error.isEmpty())
        return failed(changeFolder, run.error);

    // The no-body option must be cleared before the uploads, or every store would skip its
    // transfer too.
    curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_READFUNCTION, &readUpload);
    for (const FtpPut& put : files) {
        const QString operation = QStringLiteral("PUT ") + put.localPath + QLatin1Char(' ') + put.remoteName;
        transfer.reportStep(operation);
        Upload upload;
        upload.file.setFileName(put.localPath);
        if (!upload.file.open(QIODevice::ReadOnly))
            return failed(operation, QStringLiteral("cannot read ") + put.localPath + QStringLiteral(": ") +
                                         upload.file.errorString());
        QUrl target = inFolder;
        // The remote name is trimmed and appended to the folder path: " a.txt " in "/pub/logs/"
        // becomes "/pub/logs/a.txt".
        target.setPath(inFolder.path() + put.remoteName.trimmed());
        setUrl(easy.get(), target);
        // Set anew for each file, because each Upload lives only for its own turn of the loop.
        curl_easy_setopt(easy.get(), CURLOPT_READDATA, &upload);
        curl_easy_setopt(easy.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.file.size()));
        run = runner.run(easy.get());
        outcome.status = run.status;
        outcome.serverUnreachable = run.serverUnreachable;
        // Checked before the run's error: a local read failure also makes libcurl report an abort,
        // and this names the file's own error instead.
        if (upload.readFailed)
            return failed(operation, QStringLiteral("cannot read ") + put.localPath + QStringLiteral(": ") +
                                         upload.file.errorString());
        if (!run.error.isEmpty())
            return failed(operation, run.error);
        // Only a stored file's size is added, so progress for the next file starts where this one
        // ended.
        before += upload.file.size();
    }
    // The runner's cleanup, when this returns, ends the session (QUIT) on this thread.
    transfer.reportStep(QStringLiteral("CLOSE"));
    return outcome;
}

} // namespace corvalen::platform
