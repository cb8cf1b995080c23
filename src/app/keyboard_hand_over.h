#pragma once

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <vector>

class QKeyEvent;
class QWidget;

namespace corvalen::app {

// The keyboard's way from the splash to the main window's call box. The keys typed on the splash
// for the call box are kept, in order, while the main window loads, and typed into its call box
// once it is shown; the splash stays until the main window has the keyboard, because the window
// system sends every key before that moment to the splash (a splash gone sooner would leave those
// keys to no window at all).
class KeyboardHandOver : public QObject {
    Q_OBJECT
public:
    // How long the splash waits for the main window to take the keyboard where nothing hands it
    // over (a window manager that keeps it elsewhere): after that no more keys come to the splash.
    static constexpr int kReleaseDeadlineMs = 5000;

    explicit KeyboardHandOver(QObject* parent = nullptr);
    ~KeyboardHandOver() override;

    // A key for the call box: kept until deliverTo(), typed into the call box at once after it.
    void keep(const QKeyEvent& key);
    // From now on the keys go into `callBox`, the ones kept so far first.
    void deliverTo(QWidget* callBox);
    std::size_t keptCount() const { return m_kept.size(); }

    // Calls `release` once no more keys can come to `splash`: when a window other than it has
    // the keyboard (at once when one has it now), or when the keyboard has left the program, or
    // after kReleaseDeadlineMs. Called once.
    void releaseWhenKeyboardMoves(QWidget* splash, std::function<void()> release);

private:
    void releaseNow();

    std::vector<std::unique_ptr<QKeyEvent>> m_kept;
    QPointer<QWidget> m_callBox;
    std::function<void()> m_release;
};

// While it lives, the splash steps aside (hides) as soon as another window of the program shows,
// a question of the main window's load: no question stands beside the splash. The keyboard goes to
// the question then, and the keys typed before it are kept all the same.
class SplashStepsAside final : public QObject {
public:
    explicit SplashStepsAside(QWidget* splash);
    ~SplashStepsAside() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_splash;
};

} // namespace corvalen::app
