#pragma once

// What one extraction shares between its loop and the entry writer: the operator's side, the
// progress reports, the abort flag and the reason of a failure.

#include "extractor.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace corvalen::sfx {

class ExtractionRun {
public:
    ExtractionRun(ExtractorPrompts& prompts, ExtractorObserver* observer, std::atomic<bool>& abortFlag,
                  std::string& lastError, std::uint64_t totalSize)
        : prompts_(prompts), observer_(observer), abortFlag_(abortFlag), lastError_(lastError),
          totalSize_(totalSize) {}

    ExtractorPrompts& prompts() { return prompts_; }

    void progress(int permille, const std::string& status);
    void processEvents();
    bool aborted() const { return abortFlag_.load(); }

    // Bytes written so far in this run, the base of permille().
    std::uint64_t produced() const { return produced_; }
    void setProduced(std::uint64_t produced) { produced_ = produced; }
    // The bytes written against the directory's total, 0 to 1000.
    int permille() const;

    // Ends the run as cancelled: the abort flag and the " Extraction Canceled" status.
    ExtractResult cancelled();
    // Ends the run as failed: the abort flag, the reason kept and shown.
    ExtractResult broken(const std::string& message);

    const std::string& lastError() const { return lastError_; }
    void setLastError(std::string message) { lastError_ = std::move(message); }

private:
    ExtractorPrompts& prompts_;
    ExtractorObserver* observer_;
    std::atomic<bool>& abortFlag_;
    std::string& lastError_;
    std::uint64_t totalSize_;
    std::uint64_t produced_ = 0;
};

} // namespace corvalen::sfx
