#pragma once

#include "platform/curl_handles.h"
#include "platform/thread_transfer.h"

#include <chrono>
#include <functional>
#include <QString>

namespace corvalen::platform {

// How one run of an easy handle ended.
struct CurlRun {
    CURLcode code = CURLE_OK;
    QString error;   // "" when it succeeded
    long status = 0; // the last HTTP status or FTP reply code
    // No connection came about, or the server went silent: asking it again this minute is
    // pointless.
    bool serverUnreachable = false;
};

// Runs easy handles one after another on the worker thread through one multi handle, which keeps
// the connection between runs: an FTP session stays logged in and in its folder. Enforces the
// connect and stall time-outs and the cancel request; sets the options every run shares.
class CurlRunner {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>; // total -1 while unknown

    CurlRunner(const TransferLimits& limits, CancelSignal& cancel, Progress progress);
    ~CurlRunner();
    CurlRunner(const CurlRunner&) = delete;
    CurlRunner& operator=(const CurlRunner&) = delete;

    // Runs `easy` (its URL and data callbacks set by the caller) to its end.
    CurlRun run(CURL* easy);

private:
    static int onProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                          curl_off_t upNow);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    void moved() { m_lastMove = std::chrono::steady_clock::now(); }
    CurlRun fail(QString error) const;

    TransferLimits m_limits;
    CancelSignal& m_cancel;
    Progress m_progress;
    MultiHandle m_multi;
    std::chrono::steady_clock::time_point m_lastMove;
    curl_off_t m_bytesSeen = -1;
};

} // namespace corvalen::platform
