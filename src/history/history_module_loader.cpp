/*
 * Loads the history module, the first time it is asked, from the first candidate file that
 * loadPart accepts. It then remembers either the module or the failure message, so later calls
 * repeat that outcome without trying again.
 */
#include "history_module_loader.h"

#include "platform/program_module.h"

#include <QLoggingCategory>

namespace corvalen::history {

namespace {
Q_LOGGING_CATEGORY(lcHistory, "qtx.history")
} // namespace

HistoryModuleLoader::HistoryModuleLoader(QStringList moduleFiles) : m_moduleFiles(std::move(moduleFiles)) {}

QStringList HistoryModuleLoader::filesFor(const QString& programFolder) {
    return {programFolder + QStringLiteral("/libcorvalen_history.so"),
            programFolder + QStringLiteral("/" CORVALEN_HISTORY_MODULE_FROM_PROGRAM)};
}

platform::Expected<HistoryModule*> HistoryModuleLoader::module() {
    if (m_module)
        return m_module;
    // Tried once: the files do not appear while the program runs, and the log says it once.
    if (!m_failure.isEmpty())
        return platform::Expected<HistoryModule*>::failure(m_failure);
    QString reasons;
    // reasons is handed to loadPart and becomes the tail of the failure message kept in m_failure.
    if ((m_module = platform::loadPart<HistoryModule>(m_moduleFiles, &reasons)))
        return m_module;
    m_failure = QStringLiteral("The history module cannot be loaded: ") + reasons;
    qCWarning(lcHistory).noquote() << m_failure;
    return platform::Expected<HistoryModule*>::failure(m_failure);
}

} // namespace corvalen::history
