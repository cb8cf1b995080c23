#include "engine_side.h"

#include "wizard_window.h"

#include <QCoreApplication>
#include <QString>
#include <system_error>

namespace corvalen::sfx::wizard {

std::filesystem::path pathFromUtf8(const std::string& text) {
#ifdef Q_OS_WIN
    return std::filesystem::path(QString::fromStdString(text).toStdWString());
#else
    return std::filesystem::path(text);
#endif
}

std::string pathToUtf8(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.wstring()).toStdString();
#else
    return path.string();
#endif
}

EngineSide::EngineSide(Extractor& extractor, ShellOpen open)
    : m_extractor(extractor), m_open(std::move(open)) {}

bool EngineSide::folderExists(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(pathFromUtf8(folder), error);
}

bool EngineSide::makeFolder(const std::string& folder) {
    return !folder.empty() && sfx::makeFolder(pathFromUtf8(folder));
}

ExtractionEnd EngineSide::extract(const std::string& folder) {
    // The engine clears its abort flag as it starts and lets the window's events run before the first
    // entry, which paints the extracting page; a Cancel pressed from then on counts.
    if (m_sink)
        m_sink->setProgress(0, QString());
    m_extractor.setObserver(this);
    const ExtractResult result = m_extractor.extractAll(pathFromUtf8(folder));
    m_extractor.setObserver(nullptr);
    m_status = exitStatusOf(result);
    const bool ranToTheEnd = result == ExtractResult::Completed || result == ExtractResult::Incomplete;
    return ranToTheEnd ? ExtractionEnd::Finished : ExtractionEnd::Aborted;
}

void EngineSide::requestAbort() {
    m_extractor.abort();
}

void EngineSide::extractUnattended(const std::string& folder) {
    m_extractor.setObserver(nullptr);
    m_status = exitStatusOf(m_extractor.runUnattended(pathFromUtf8(folder), m_open));
}

void EngineSide::openPostCommand(const std::string& folder) {
    const std::string& command = m_extractor.header().command;
    if (command.empty() || !m_open)
        return;
    const std::filesystem::path destination = pathFromUtf8(folder);
    m_open(destination / m_extractor.hostPath(command), destination);
}

void EngineSide::progress(int permille, const std::string& status) {
    if (m_sink)
        m_sink->setProgress(permille, QString::fromStdString(status));
}

void EngineSide::finished() {
    if (m_sink)
        m_sink->extractionFinished();
}

void EngineSide::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace corvalen::sfx::wizard
