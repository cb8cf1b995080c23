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
        : m_prompts(prompts), m_observer(observer), m_abortFlag(abortFlag), m_lastError(lastError),
          m_totalSize(totalSize) {}

    ExtractorPrompts& prompts() { return m_prompts; }

    void progress(int permille, const std::string& status);
    void processEvents();
    bool aborted() const { return m_abortFlag.load(); }

    // Bytes written so far in this run, the base of permille().
    std::uint64_t produced() const { return m_produced; }
    void setProduced(std::uint64_t produced) { m_produced = produced; }
    // The bytes written against the directory's total, 0 to 1000.
    int permille() const;

    // Ends the run as cancelled: the abort flag and the " Extraction Canceled" status.
    ExtractResult cancelled();
    // Ends the run as failed: the abort flag, the reason kept and shown.
    ExtractResult broken(const std::string& message);

    const std::string& lastError() const { return m_lastError; }
    void setLastError(std::string message) { m_lastError = std::move(message); }

private:
    ExtractorPrompts& m_prompts;
    ExtractorObserver* m_observer;
    std::atomic<bool>& m_abortFlag;
    std::string& m_lastError;
    std::uint64_t m_totalSize;
    std::uint64_t m_produced = 0;
};

} // namespace corvalen::sfx
