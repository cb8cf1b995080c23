#pragma once

#include <functional>
#include <QApplication>

namespace corvalen::app {

// The application object of Qtx: an exception that escapes an event handler (a failure nobody
// foresaw) reaches the error routine instead of ending the program with the net's state unsaved.
class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    using FailureHandler = std::function<void(const QString& failure)>;

    void setFailureHandler(FailureHandler handler) { m_handler = std::move(handler); }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    FailureHandler m_handler;
    bool m_handling = false; // a failure inside the error routine itself ends the program
};

} // namespace corvalen::app
