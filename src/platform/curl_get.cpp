/*
 * Gets a URL's whole body into memory with one easy handle run by CurlRunner, following redirects
 * up to the limit. The write callback checks the HTTP status on the first body chunk and refuses
 * an error reply, and it caps the body at maxBodyBytes; libcurl's own size limit stops replies
 * that announce a larger length. After the run the sink's flags are checked before libcurl's
 * error, so the message names the cap or the status rather than a write error. Every failure
 * clears the body.
 */
#include "platform/curl_get.h"

#include "platform/curl_runner.h"
#include "platform/password_mask.h"

namespace corvalen::platform {

namespace {

// Collects a body up to the cap, and refuses an HTTP error reply before taking its body.
struct BodySink {
    // The handle is kept here so the callback can ask for the reply's status and scheme.
    CURL* easy = nullptr;
    qint64 cap = 0;
    QByteArray body;
    bool tooLong = false;
    bool refused = false;
    // Makes the status check run once, on the first chunk only.
    bool checked = false;
};

// Only http and https replies are judged by status; an ftp or file reply code is no HTTP status.
bool isHttp(CURL* easy) {
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    return scheme && (qstricmp(scheme, "http") == 0 || qstricmp(scheme, "https") == 0);
}

bool httpFailed(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Example: 200 and 204 pass; 404, 500 and a status of 0 fail, but only on http or https.
    return isHttp(easy) && (status < 200 || status > 299);
}

size_t takeBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const size_t bytes = size * count;
    if (!sink->checked) {
        sink->checked = true;
        if (httpFailed(sink->easy)) {
            sink->refused = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    // Example: with a cap of 1000 and 900 bytes taken, a chunk of 200 makes 1100 and ends the run
    // with a write error.
    if (sink->body.size() + qint64(bytes) > sink->cap) {
        sink->tooLong = true;
        return CURL_WRITEFUNC_ERROR;
    }
    sink->body.append(data, qsizetype(bytes));
    return bytes;
}

QString shown(const QUrl& url) {
    return shownAddress(url);
}

} // namespace

TransferOutcome runCurlGet(TransferWork& transfer, const QUrl& url, const TransferLimits& limits) {
    TransferOutcome outcome;
    const auto failed = [&](const QString& reason) {
        outcome.body.clear();
        outcome.error = QStringLiteral("cannot get ") + shown(url) + QStringLiteral(": ") + reason;
        return outcome;
    };
    // libcurl would guess a scheme for an address without one ("files/ncdb.txt" below an empty
    // server address); such an address is refused here instead.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("ftp") && scheme != QLatin1String("file"))
        return failed(QStringLiteral("not an http, https, ftp or file address"));
    EasyHandle easy = makeEasyHandle();
    if (!easy)
        return failed(QStringLiteral("cannot start libcurl"));
    CurlRunner runner(limits, transfer.cancelSignal(),
                      [&transfer](qint64 done, qint64 total) { transfer.reportProgress(done, total); });

    BodySink sink;
    sink.easy = easy.get();
    sink.cap = limits.maxBodyBytes;
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.constData());
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, long(limits.maxRedirects));
    curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    // Catches a reply that announces a larger length before any of its body arrives; the sink
    // catches the rest.
    curl_easy_setopt(easy.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &takeBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);

    const CurlRun run = runner.run(easy.get());
    outcome.status = run.status;
    outcome.serverUnreachable = run.serverUnreachable;
    // Moved out before the checks; failed() clears it again on any failure.
    outcome.body = std::move(sink.body);
    if (sink.tooLong || run.code == CURLE_FILESIZE_EXCEEDED)
        return failed(QStringLiteral("the reply is longer than %1 bytes").arg(limits.maxBodyBytes));
    // The second test covers an error reply with no body, where takeBody never ran to set refused.
    if (sink.refused || (run.error.isEmpty() && httpFailed(easy.get())))
        return failed(QStringLiteral("the server answered %1").arg(run.status));
    if (!run.error.isEmpty())
        return failed(run.error);
    return outcome;
}

} // namespace corvalen::platform
