#include "guarded_application.h"

#include <cstdlib>
#include <exception>

namespace corvalen::app {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("an unknown failure");
    }
    if (!m_handler || m_handling)
        std::abort(); // no way left to keep the net's state; the session journal still holds it
    m_handling = true;
    m_handler(failure);
    m_handling = false;
    return false;
}

} // namespace corvalen::app
