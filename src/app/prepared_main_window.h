#pragma once

#include "main_window.h"
#include "panels/backing_store_warmer.h"

#include <functional>
#include <memory>
#include <QObject>

namespace corvalen::app {

// The main window made ahead, while the splash waits for its timer or a key: built hidden, then
// polished and laid out with its native window, then its backing store's image made and its pages
// filled in by the kernel (BackingStoreWarmer), then painted once off screen so that the fonts,
// the style and the glyphs its first paint needs are ready (with the stored appearance applied,
// which only reads the settings). Each step, and each band of that paint, runs on its own turn of
// the event loop, so a key on the splash is answered between them, and no step starts once the wait
// has ended. Nothing here reads the net's files, writes anything, asks a question or shows a window:
// the load (MainWindow::loadAnsweringFailures) stays with the hand-over, after the splash is gone.
class PreparedMainWindow : public QObject {
    Q_OBJECT
public:
    using Make = std::function<std::unique_ptr<MainWindow>()>;
    using StillWaiting = std::function<bool()>;

    enum class Step { Build, LayOut, Warm, Paint, Done };

    // `make` builds the window; `stillWaiting` tells whether the splash still waits (no hand-over
    // asked for yet): the steps stop when it turns false.
    PreparedMainWindow(Make make, StillWaiting stillWaiting, QObject* parent = nullptr);

    // Runs the steps from the event loop, one a turn. `ready`, when given, is called once they are
    // done, or have stopped because the wait ended. Calling it again changes nothing.
    void start(std::function<void()> ready = {});
    // The window for the hand-over, built now when the steps have not got so far; the steps end
    // (waiting for the kernel to finish filling in the image, if it has not yet).
    std::unique_ptr<MainWindow> take();

    Step nextStep() const { return m_next; }

private:
    void runNextStep();

    void finishSteps();

    Make m_make;
    StillWaiting m_stillWaiting;
    std::function<void()> m_ready;
    bool m_started = false;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<BackingStoreWarmer> m_warmer;
    Step m_next = Step::Build;
    int m_bandTop = 0; // the next band of the paint ahead
};

} // namespace corvalen::app
