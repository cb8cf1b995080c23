/*
 * Builds the start-up update window and drives it through showCaption, showTransfer and setShown,
 * which show the current step, a progress bar, and the bytes received with their rate. The
 * transfer clock starts on the first report of a transfer. The zero-and-zero call that hides the
 * bar invalidates it, so each transfer's rate is timed from its own start. SKIP, Escape and
 * closing the window all go through skip(), which does nothing until setSkipAction has given it
 * something to call. PromptsOverUpdateWindow hides the window around each message box and brings
 * it back afterwards.
 */
#include "update_window.h"

#include "common/window_role.h"

#include <algorithm>
#include <limits>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::app {

namespace {

// Makes a bold, centred, word-wrapped label. Of the two labels built here, only the point size
// differs: 16 for the caption and 10 for the detail.
QLabel* centredLabel(QWidget* parent, const char* name, const QString& text, int points) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

QString receivedText(qint64 bytes, qint64 elapsedMs) {
    const QLocale c(QLocale::English, QLocale::UnitedStates); // "123,456": the net's own form
    QString text = c.toString(bytes) + QStringLiteral(" BYTES RECEIVED");
    // The rate is added only from 500 ms on, so the division never meets a zero elapsed time. For
    // example, 51,200 bytes in 2,000 ms gives 51,200 / 1024 / 2 = 25.0 KB/S.
    if (elapsedMs >= 500) {
        const double kbPerSecond = double(bytes) / 1024.0 / (double(elapsedMs) / 1000.0);
        text += QStringLiteral(" - ") + c.toString(kbPerSecond, 'f', 1) + QStringLiteral(" KB/S");
    }
    return text;
}

// The count, the bar and SKIP all start hidden; showTransfer and setSkipAction are what make them
// visible.
UpdateWindow::UpdateWindow(QSize screenPx, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmUpdate"));
    common::announceAsWindow();
    setWindowTitle(QStringLiteral("CORVALEN SECTION NET - UPDATES"));
    m_caption = centredLabel(this, "lblUpdate", online::kCheckingCaption.toString(), 16);
    m_detail = centredLabel(this, "lblUpdate1", online::kCheckingDetail.toString(), 10);
    m_received = new QLabel(this);
    m_received->setObjectName(QStringLiteral("lblTransfer"));
    m_received->setAccessibleDescription(QStringLiteral("Bytes received and rate of the download"));
    m_received->setVisible(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgTransfer"));
    m_bar->setAccessibleName(QStringLiteral("Transfer progress"));
    m_bar->setTextVisible(false);
    m_bar->setVisible(false);
    m_skipButton = new QPushButton(QStringLiteral("SKIP"), this);
    m_skipButton->setObjectName(QStringLiteral("cmdSkip"));
    m_skipButton->setAccessibleDescription(QStringLiteral("Ends the updates now and starts the net"));
    m_skipButton->setVisible(false);
    connect(m_skipButton, &QPushButton::clicked, this, &UpdateWindow::skip);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(8);
    layout->addWidget(m_caption);
    layout->addWidget(m_detail);
    layout->addWidget(m_bar);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_received, 1);
    bottom->addWidget(m_skipButton);
    layout->addLayout(bottom);
    m_bar->setFixedHeight(22);
    setFixedSize(620, 200);
    // Centres the fixed 620 by 200 window on the given screen size, so 1920 by 1080 gives (650,
    // 440). The clamp at 0 puts the window at the top-left corner on a screen smaller than the
    // window.
    move(std::max(0, (screenPx.width() - width()) / 2), std::max(0, (screenPx.height() - height()) / 2));
}

void UpdateWindow::showCaption(const QString& caption, const QString& detail) {
    m_caption->setText(caption);
    m_detail->setText(detail);
    // An empty detail hides its label, so the caption stands alone.
    m_detail->setVisible(!detail.isEmpty());
}

void UpdateWindow::showTransfer(qint64 done, qint64 total) {
    // Zero done of zero total means no transfer is under way. The clock is invalidated so the next
    // transfer times its rate from its own first report.
    if (done == 0 && total == 0) {
        m_bar->reset();
        m_bar->setVisible(false);
        m_received->setVisible(false);
        m_transferClock.invalidate();
        return;
    }
    // Either a transfer starting again from zero or the first report after the clock was
    // invalidated restarts the clock.
    if (done == 0 || !m_transferClock.isValid())
        m_transferClock.start();
    m_bar->setVisible(true);
    m_received->setVisible(true);
    m_received->setText(receivedText(done, m_transferClock.elapsed()));
    if (total <= 0) {
        m_bar->setRange(0, 0); // size unknown: the bar shows that something moves
        return;
    }
    // The bar counts in int; files past 2 GB are shown in kilobytes.
    const qint64 scale = total > std::numeric_limits<int>::max() ? 1024 : 1;
    // For example, a total of 3,000,000,000 exceeds int's 2,147,483,647, so the range becomes 0 to
    // 2,929,687 and done is scaled the same way. Done is capped at total so the value never passes
    // the range.
    m_bar->setRange(0, static_cast<int>(total / scale));
    m_bar->setValue(static_cast<int>(std::min(done, total) / scale));
}

void UpdateWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Set on every paint, so it stays true once the first one has run.
    m_drawn = true;
}

void UpdateWindow::setShown(bool shown) {
    setVisible(shown);
    if (shown) {
        raise();
        activateWindow(); // so that Escape reaches it
    }
}

void UpdateWindow::setSkipAction(std::function<void()> skip) {
    m_skip = std::move(skip);
    // An empty function hides SKIP again, so the button is visible only while an action is set.
    m_skipButton->setVisible(bool(m_skip));
}

void UpdateWindow::skip() {
    if (m_skip)
        m_skip();
}

void UpdateWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is taken only while an action is set; otherwise the key goes on to QWidget's own
    // handling.
    if (event->key() == Qt::Key_Escape && m_skip) {
        skip();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
    // With no action set, skip() does nothing and the window simply closes.
    skip();
    QWidget::closeEvent(event);
}

platform::Answer PromptsOverUpdateWindow::ask(const platform::Message& message) {
    // The visibility is noted first so that the window comes back only if it was showing before
    // the message.
    const bool shown = m_window.isVisible();
    if (shown)
        m_window.setShown(false);
    const platform::Answer answer = m_prompts.ask(message);
    if (shown)
        m_window.setShown(true);
    return answer;
}

} // namespace corvalen::app

#include "moc_update_window.cpp"
