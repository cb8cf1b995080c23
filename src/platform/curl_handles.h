#pragma once

#include <curl/curl.h>
#include <memory>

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

} // namespace corvalen::platform
