/*
 * Forwards the engine's progress and its finish to the attached wizard window, and lets Qt's
 * pending events run while the engine works. Before attach() is called, or after a null sink,
 * progress and finish are dropped.
 */
#include "engine_side.h"

#include "wizard_window.h"

#include <QCoreApplication>
#include <QString>

namespace corvalen::sfx::wizard {

void EngineSide::showProgress(int permille, const std::string& status) {
    if (m_sink)
        m_sink->setProgress(permille, QString::fromStdString(status));
}

void EngineSide::showFinished() {
    if (m_sink)
        m_sink->extractionFinished();
}

void EngineSide::runPendingEvents() {
    QCoreApplication::processEvents();
}

} // namespace corvalen::sfx::wizard
