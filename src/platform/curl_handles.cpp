#include "platform/curl_handles.h"

namespace corvalen::platform {

namespace {

// libcurl's process-wide set-up, once, before the first handle; it is never undone, since handles
// may live until the process ends.
bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace

EasyHandle makeEasyHandle() {
    return EasyHandle(curlReady() ? curl_easy_init() : nullptr);
}

MultiHandle makeMultiHandle() {
    return MultiHandle(curlReady() ? curl_multi_init() : nullptr);
}

} // namespace corvalen::platform
