// Reads arbitrary bytes as a net set aside for the history, and checks what a read promises: a net
// or a reason, never both; and a net that was read, written again, reads back the same.
#include "history/unkept_nets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace corvalen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::Expected<history::NetRecord> net = history::decodeNet(input);
    if (net.ok() == !net.error().isEmpty())
        std::abort();
    if (net.ok() && history::decodeNet(history::encodeNet(*net)).value_or(history::NetRecord{}) != *net)
        std::abort();
    return 0;
}
