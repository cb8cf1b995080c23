#pragma once

#include <thread>

class QWidget;

namespace corvalen::app {

// A window's first paint on X writes into a shared-memory image of the window's size that the
// kernel has not yet given pages: for the main window some 900 of them, each a fault and a page
// to clear, a good part of the first paint. This makes the image now and has the kernel fill in
// its pages on another thread, while the operator still looks at the splash. The image is only
// touched by the kernel meanwhile. Where the system has no such advice (MADV_POPULATE_WRITE), it
// does nothing. finish() (or the destructor) waits for the thread; call it before the window is
// shown.
class BackingStoreWarmer {
public:
    explicit BackingStoreWarmer(QWidget& window);
    ~BackingStoreWarmer() { finish(); }
    BackingStoreWarmer(const BackingStoreWarmer&) = delete;
    BackingStoreWarmer& operator=(const BackingStoreWarmer&) = delete;

    void finish() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

} // namespace corvalen::app
