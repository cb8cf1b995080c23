#include "extraction_run.h"

#include "prompt_texts.h"

#include <algorithm>

namespace corvalen::sfx {

void ExtractionRun::progress(int permille, const std::string& status) {
    if (observer_ != nullptr)
        observer_->progress(permille, status);
}

void ExtractionRun::processEvents() {
    if (observer_ != nullptr)
        observer_->processEvents();
}

int ExtractionRun::permille() const {
    if (totalSize_ == 0)
        return 0;
    // Large totals are scaled down first, as a 32-bit product would overflow.
    const std::uint64_t value =
        totalSize_ > 1'000'000 ? produced_ / (totalSize_ / 1000) : produced_ * 1000 / totalSize_;
    return static_cast<int>(std::min<std::uint64_t>(value, 1000));
}

ExtractResult ExtractionRun::cancelled() {
    abortFlag_ = true;
    progress(0, std::string(texts::kExtractionCanceled));
    return ExtractResult::Cancelled;
}

ExtractResult ExtractionRun::broken(const std::string& message) {
    abortFlag_ = true;
    lastError_ = message;
    prompts_.archiveError(message);
    return ExtractResult::Failed;
}

} // namespace corvalen::sfx
