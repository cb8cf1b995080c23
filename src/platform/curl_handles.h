#pragma once

#include <atomic>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace corvalen::platform {

// libcurl's handles, each released by its own cleanup call.
struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

// A new easy handle, after libcurl's one process-wide initialisation; null when libcurl cannot
// make one (out of memory, or the initialisation failed).
EasyHandle makeEasyHandle();
MultiHandle makeMultiHandle();

// The cancel request of one transfer. Set from any thread; wakes the worker's wait on the multi
// handle it is attached to, so a cancel takes effect at once rather than at the next time-out.
class CancelSignal {
public:
    void cancel() {
        m_cancelled = true;
        std::lock_guard lock(m_mutex);
        if (m_multi)
            curl_multi_wakeup(m_multi);
    }
    bool cancelled() const { return m_cancelled; }

    // The worker's multi handle while it exists; null before it is cleaned up.
    void attach(CURLM* multi) {
        std::lock_guard lock(m_mutex);
        m_multi = multi;
    }

private:
    std::atomic_bool m_cancelled{false};
    std::mutex m_mutex;
    CURLM* m_multi = nullptr;
};

} // namespace corvalen::platform
