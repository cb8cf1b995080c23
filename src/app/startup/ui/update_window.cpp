#include "update_window.h"

#include <algorithm>
#include <limits>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace corvalen::app {

namespace {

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

UpdateWindow::UpdateWindow(QSize screenPx, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("CORVALEN SECTION NET - UPDATES"));
    m_caption = centredLabel(this, "lblUpdate", online::kCheckingCaption.toString(), 16);
    m_detail = centredLabel(this, "lblUpdate1", online::kCheckingDetail.toString(), 10);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgTransfer"));
    m_bar->setAccessibleName(QStringLiteral("Transfer progress"));
    m_bar->setTextVisible(false);
    m_bar->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(m_caption);
    layout->addWidget(m_detail);
    layout->addWidget(m_bar);
    m_bar->setFixedHeight(22);
    setFixedSize(620, 170);
    move(std::max(0, (screenPx.width() - width()) / 2), std::max(0, (screenPx.height() - height()) / 2));
}

void UpdateWindow::showCaption(const QString& caption, const QString& detail) {
    m_caption->setText(caption);
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
    paintSoon();
}

void UpdateWindow::showTransfer(qint64 done, qint64 total) {
    if (done == 0 && total == 0) {
        m_bar->reset();
        m_bar->setVisible(false);
        return;
    }
    m_bar->setVisible(true);
    if (total <= 0) {
        m_bar->setRange(0, 0); // size unknown: the bar shows that something moves
        return;
    }
    // The bar counts in int; files past 2 GB are shown in kilobytes.
    const qint64 scale = total > std::numeric_limits<int>::max() ? 1024 : 1;
    m_bar->setRange(0, static_cast<int>(total / scale));
    m_bar->setValue(static_cast<int>(std::min(done, total) / scale));
}

void UpdateWindow::setShown(bool shown) {
    setVisible(shown);
    if (shown) {
        raise();
        paintSoon();
    }
}

void UpdateWindow::paintSoon() {
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

platform::Answer PromptsOverUpdateWindow::ask(const platform::Message& message) {
    const bool shown = m_window.isVisible();
    if (shown)
        m_window.setShown(false);
    const platform::Answer answer = m_prompts.ask(message);
    if (shown)
        m_window.setShown(true);
    return answer;
}

} // namespace corvalen::app
