#include "prepared_main_window.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTimer>

namespace corvalen::app {

namespace {

// The window is painted off screen a band of this many lines at a time, a band a turn: the warming
// costs a band's memory rather than a second copy of the window, and a key waits at most for one
// band (the whole window took about 6 ms on a 2-core machine).
constexpr int kBandHeight = 64;

void paintBand(QWidget& window, int top) {
    QImage band(window.width(), kBandHeight, QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    QPainter painter(&band);
    window.render(&painter, QPoint(), QRegion(0, top, window.width(), kBandHeight),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

} // namespace

PreparedMainWindow::PreparedMainWindow(Make make, StillWaiting stillWaiting, QObject* parent)
    : QObject(parent), m_make(std::move(make)), m_stillWaiting(std::move(stillWaiting)) {}

void PreparedMainWindow::start(std::function<void()> ready) {
    if (m_started)
        return;
    m_started = true;
    m_ready = std::move(ready);
    QTimer::singleShot(0, this, &PreparedMainWindow::runNextStep);
}

void PreparedMainWindow::finishSteps() {
    if (std::function<void()> ready = std::exchange(m_ready, {}))
        ready();
}

void PreparedMainWindow::runNextStep() {
    if (m_next == Step::Done || !m_stillWaiting()) {
        finishSteps();
        return;
    }
    switch (m_next) {
    case Step::Build:
        m_window = m_make();
        m_next = Step::LayOut;
        break;
    case Step::LayOut:
        m_window->ensurePolished();
        if (QLayout* layout = m_window->layout())
            layout->activate();
        (void)m_window->winId(); // the native window, made now rather than by show()
        m_next = Step::Warm;
        break;
    case Step::Warm:
        // Now rather than at the hand-over: while the kernel fills in the pages, the program's
        // own page faults and allocations wait for it (they share the address space's lock).
        m_warmer = std::make_unique<BackingStoreWarmer>(*m_window);
        m_next = Step::Paint;
        break;
    case Step::Paint:
        // In the fonts and colours the operator chose, so that those are the ones made ready.
        // Nothing writes the settings between here and the load (the Christmas window stores
        // only its song).
        m_window->applyStoredAppearance();
        paintBand(*m_window, m_bandTop);
        m_bandTop += kBandHeight;
        if (m_bandTop < m_window->height())
            break;
        m_next = Step::Done;
        finishSteps();
        return;
    case Step::Done:
        return;
    }
    QTimer::singleShot(0, this, &PreparedMainWindow::runNextStep);
}

std::unique_ptr<MainWindow> PreparedMainWindow::take() {
    m_next = Step::Done;
    m_warmer.reset(); // its thread ends with it
    if (!m_window)
        m_window = m_make();
    return std::move(m_window);
}

} // namespace corvalen::app

#include "moc_prepared_main_window.cpp"
