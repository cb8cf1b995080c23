/*
 * Adapts the extractor to the wizard flow. The flow's folder checks and extraction requests go to
 * disk helpers and the extractor. During a windowed run, the extractor's observer callbacks are
 * forwarded to the window. The engine is registered as observer only for the length of extract().
 * Each run stores its exit status, which exitStatus() then returns.
 */
#include "wizard_engine.h"

#include "sfx/engine/disk.h"
#include "sfx/engine/run_status.h"
#include "utf8_path.h"

namespace corvalen::sfx::wizard {

WizardEngine::WizardEngine(Extractor& extractor, Extractor::OpenCommand open, EngineWindow& window)
    : m_extractor(extractor), m_open(std::move(open)), m_window(window) {}

bool WizardEngine::folderExists(const std::string& folder) {
    // An empty name answers false without touching the disk.
    return !folder.empty() && disk::isFolder(pathFromUtf8(folder));
}

bool WizardEngine::makeFolder(const std::string& folder) {
    return !folder.empty() && sfx::makeFolder(pathFromUtf8(folder));
}

ExtractionEnd WizardEngine::extract(const std::string& folder) {
    // The engine clears its abort flag as it starts and lets the window's events run before the first
    // entry, which paints the extracting page; a Cancel pressed from then on counts.
    m_window.showProgress(0, {});
    m_extractor.setObserver(this);
    const ExtractResult result = m_extractor.extractAll(pathFromUtf8(folder));
    m_extractor.setObserver(nullptr);
    m_status = exitStatusOf(result);
    // Incomplete still counts as Finished, so the flow moves on to the Complete page. Every other
    // result is reported as Aborted, and the flow then closes the window.
    const bool ranToTheEnd = result == ExtractResult::Completed || result == ExtractResult::Incomplete;
    return ranToTheEnd ? ExtractionEnd::Finished : ExtractionEnd::Aborted;
}

void WizardEngine::requestAbort() {
    m_extractor.abort();
}

void WizardEngine::extractUnattended(const std::string& folder) {
    // Cleared so that this engine, and through it the window, is not the observer during the
    // unattended run.
    m_extractor.setObserver(nullptr);
    m_status = exitStatusOf(m_extractor.runUnattended(pathFromUtf8(folder), m_open));
}

void WizardEngine::openPostCommand(const std::string& folder) {
    m_extractor.openCommand(pathFromUtf8(folder), m_open);
}

void WizardEngine::progress(int permille, const std::string& status) {
    m_window.showProgress(permille, status);
}

void WizardEngine::finished() {
    m_window.showFinished();
}

void WizardEngine::processEvents() {
    m_window.runPendingEvents();
}

} // namespace corvalen::sfx::wizard
