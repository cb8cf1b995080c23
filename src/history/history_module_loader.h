#pragma once

#include "history_module.h"

#include <QStringList>

namespace corvalen::history {

// Finds the history module (Qt SQL, Qt Charts and what they pull in) when the history is first
// used, so a start that does not use it never loads them. Once loaded it stays loaded. Without
// it, every use of the history fails with the reason, and the first failure is logged.
class HistoryModuleLoader {
public:
    // The module's possible files, tried in order.
    explicit HistoryModuleLoader(QStringList moduleFiles);

    // Beside the program (a build), then where an installation puts it.
    static QStringList filesFor(const QString& programFolder);

    platform::Expected<HistoryModule*> module();

private:
    QStringList m_moduleFiles;
    HistoryModule* m_module = nullptr;
    QString m_failure; // why it could not be loaded, once tried
};

} // namespace corvalen::history
