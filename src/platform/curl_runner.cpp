#include "platform/curl_runner.h"

#include <algorithm>

namespace corvalen::platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

QString seconds(milliseconds span) {
    return QString::number(double(span.count()) / 1000.0, 'g', 3) + QStringLiteral(" s");
}

// Whole seconds, at least one: libcurl's FTP reply time-out takes no finer unit.
long wholeSecondsUp(milliseconds span) {
    return std::max<long>(1, long((span.count() + 999) / 1000));
}

} // namespace

CurlRunner::CurlRunner(const TransferLimits& limits, CancelSignal& cancel, Progress progress)
    : m_limits(limits), m_cancel(cancel), m_progress(std::move(progress)), m_multi(makeMultiHandle()) {
    if (CURLM* multi = m_multi.get())
        m_cancel.attach([multi] { curl_multi_wakeup(multi); });
}

CurlRunner::~CurlRunner() {
    // The cleanup below closes kept connections (an FTP session's QUIT) on this worker thread.
    m_cancel.attach({});
}

CurlRun CurlRunner::fail(QString error) const {
    CurlRun run;
    run.code = CURLE_ABORTED_BY_CALLBACK;
    run.error = std::move(error);
    return run;
}

int CurlRunner::onProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                           curl_off_t upNow) {
    auto* runner = static_cast<CurlRunner*>(self);
    const curl_off_t bytes = downNow + upNow;
    if (bytes != runner->m_bytesSeen) {
        runner->m_bytesSeen = bytes;
        runner->moved();
        const curl_off_t total = downTotal + upTotal;
        if (runner->m_progress)
            runner->m_progress(qint64(bytes), total > 0 ? qint64(total) : -1);
    }
    return 0; // a cancel is seen by the loop in run(), which names it
}

size_t CurlRunner::onHeader(char*, size_t size, size_t count, void* self) {
    // HTTP headers and every FTP reply line pass here: the server is alive.
    static_cast<CurlRunner*>(self)->moved();
    return size * count;
}

CurlRun CurlRunner::run(CURL* easy) {
    if (!m_multi)
        return fail(QStringLiteral("cannot start libcurl"));
    if (m_cancel.cancelled())
        return fail(QStringLiteral("cancelled"));

    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(m_limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSecondsUp(m_limits.stallTimeout));
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlRunner::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlRunner::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);

    m_bytesSeen = -1;
    moved();
    if (curl_multi_add_handle(m_multi.get(), easy) != CURLM_OK)
        return fail(QStringLiteral("cannot start libcurl"));

    CurlRun out;
    bool done = false;
    while (!done) {
        int running = 0;
        const CURLMcode performed = curl_multi_perform(m_multi.get(), &running);
        if (performed != CURLM_OK) {
            out = fail(QString::fromUtf8(curl_multi_strerror(performed)));
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                out.code = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (m_cancel.cancelled()) {
            out = fail(QStringLiteral("cancelled"));
            break;
        }
        const auto idle = std::chrono::duration_cast<milliseconds>(Clock::now() - m_lastMove);
        if (idle >= m_limits.stallTimeout) {
            out = fail(QStringLiteral("no data for ") + seconds(m_limits.stallTimeout));
            out.serverUnreachable = true;
            break;
        }
        // Sleeps until a socket stirs, libcurl's own next deadline, a cancel, or 100 ms at most:
        // libcurl 7.88 does not always offer an FTP data connection that is still connecting to
        // the wait, and without a regular look the upload sat out the whole connect time-out.
        const auto left = m_limits.stallTimeout - idle;
        curl_multi_poll(m_multi.get(), nullptr, 0, int(std::clamp<qint64>(left.count(), 1, 100)), nullptr);
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
    curl_multi_remove_handle(m_multi.get(), easy);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    if (done && (out.code == CURLE_COULDNT_CONNECT || out.code == CURLE_COULDNT_RESOLVE_HOST ||
                 out.code == CURLE_COULDNT_RESOLVE_PROXY || out.code == CURLE_OPERATION_TIMEDOUT))
        out.serverUnreachable = true;
    if (done && out.code != CURLE_OK) {
        out.error =
            errors[0] ? QString::fromUtf8(errors).trimmed() : QString::fromUtf8(curl_easy_strerror(out.code));
    }
    return out;
}

} // namespace corvalen::platform
