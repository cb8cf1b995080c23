/*
 * Carries out the shared run's reporting. Progress and event handling go to the observer only when
 * one is set, and both endings set the abort flag before they report.
 */
#include "extraction_run.h"

#include "prompt_texts.h"

#include <algorithm>

namespace corvalen::sfx {

void ExtractionRun::progress(int permille, const std::string& status) {
    if (m_observer != nullptr)
        m_observer->progress(permille, status);
}

void ExtractionRun::processEvents() {
    if (m_observer != nullptr)
        m_observer->processEvents();
}

int ExtractionRun::permille() const {
    if (m_totalSize == 0)
        return 0;
    // Large totals are scaled down first, as a 32-bit product would overflow.
    const std::uint64_t value =
        m_totalSize > 1'000'000 ? m_produced / (m_totalSize / 1000) : m_produced * 1000 / m_totalSize;
    return static_cast<int>(std::min<std::uint64_t>(value, 1000));
}

ExtractResult ExtractionRun::cancelled() {
    // This is the same flag that Extractor::abort() sets and aborted() reads, held here by
    // reference.
    m_abortFlag = true;
    progress(0, std::string(texts::kExtractionCanceled));
    return ExtractResult::Cancelled;
}

ExtractResult ExtractionRun::broken(const std::string& message) {
    m_abortFlag = true;
    m_lastError = message;
    m_prompts.archiveError(message);
    return ExtractResult::Failed;
}

} // namespace corvalen::sfx
