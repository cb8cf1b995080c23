// Linked into the second run of the engine tests: Deflate is decoded by zlib from the start.
#include "sfx/engine/raw_inflate.h"

namespace {
const bool zlibChosen = [] {
    corvalen::sfx::useInflateBackend(corvalen::sfx::InflateBackend::Zlib);
    return true;
}();
} // namespace
