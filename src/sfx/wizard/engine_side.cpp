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

void openPostCommand(const ShellOpen& open, const std::string& command, const std::filesystem::path& folder) {
    if (command.empty() || !open)
        return;
    open(folder / hostFolder(command), folder);
}

EngineSide::EngineSide(Extractor& extractor, ShellOpen open)
    : extractor_(extractor), open_(std::move(open)) {}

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
    if (sink_)
        sink_->setProgress(0, QString());
    extractor_.setObserver(this);
    const ExtractResult result = extractor_.extractAll(pathFromUtf8(folder));
    extractor_.setObserver(nullptr);
    return result == ExtractResult::Completed ? ExtractionEnd::Finished : ExtractionEnd::Aborted;
}

void EngineSide::requestAbort() {
    extractor_.abort();
}

void EngineSide::extractUnattended(const std::string& folder) {
    extractor_.setObserver(nullptr);
    extractor_.runUnattended(pathFromUtf8(folder), open_);
}

void EngineSide::openPostCommand(const std::string& folder) {
    wizard::openPostCommand(open_, extractor_.header().command, pathFromUtf8(folder));
}

void EngineSide::progress(int permille, const std::string& status) {
    if (sink_)
        sink_->setProgress(permille, QString::fromStdString(status));
}

void EngineSide::finished() {
    if (sink_)
        sink_->extractionFinished();
}

void EngineSide::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace corvalen::sfx::wizard
