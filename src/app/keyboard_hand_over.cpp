#include "keyboard_hand_over.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace corvalen::app {

KeyboardHandOver::KeyboardHandOver(QObject* parent) : QObject(parent) {}

KeyboardHandOver::~KeyboardHandOver() = default;

void KeyboardHandOver::keep(const QKeyEvent& key) {
    if (m_callBox) {
        const std::unique_ptr<QKeyEvent> typed(key.clone());
        QCoreApplication::sendEvent(m_callBox, typed.get());
        return;
    }
    m_kept.push_back(std::unique_ptr<QKeyEvent>(key.clone()));
}

void KeyboardHandOver::deliverTo(QWidget* callBox) {
    m_callBox = callBox;
    if (!m_callBox || m_kept.empty())
        return;
    m_callBox->setFocus();
    // Each key as typed: Enter in the call box checks the call in before the next letter comes.
    for (const std::unique_ptr<QKeyEvent>& key : std::exchange(m_kept, {}))
        QCoreApplication::sendEvent(m_callBox, key.get());
}

void KeyboardHandOver::releaseWhenKeyboardMoves(QWidget* splash, std::function<void()> release) {
    m_release = std::move(release);
    const QWindow* splashWindow = splash ? splash->windowHandle() : nullptr;
    const QWindow* focused = QGuiApplication::focusWindow();
    if (!splashWindow || (focused && focused != splashWindow)) {
        releaseNow();
        return;
    }
    // The keys the window system sent before the focus moved are delivered before this signal;
    // the splash goes after them, from the event loop (not inside the signal).
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this, splashWindow](QWindow* now) {
        if (now != splashWindow)
            QTimer::singleShot(0, this, &KeyboardHandOver::releaseNow);
    });
    QTimer::singleShot(kReleaseDeadlineMs, this, &KeyboardHandOver::releaseNow);
}

SplashStepsAside::SplashStepsAside(QWidget* splash) : m_splash(splash) {
    QCoreApplication::instance()->installEventFilter(this);
}

SplashStepsAside::~SplashStepsAside() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool SplashStepsAside::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && m_splash && watched != m_splash && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        m_splash->hide();
    return false;
}

void KeyboardHandOver::releaseNow() {
    disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    if (std::function<void()> release = std::exchange(m_release, {}))
        release();
}

} // namespace corvalen::app

#include "moc_keyboard_hand_over.cpp"
