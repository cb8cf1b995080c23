/*
 * Holds the status line's keep and blink flags; every status write goes through these methods.
 */
#include "status_presenter.h"

#include "status_line.h"

namespace corvalen::session {

StatusPresenter::StatusPresenter(StatusLine* line, QObject* parent) : QObject(parent), m_line(line) {}

void StatusPresenter::say(const QString& text) {
    m_line->setText(text);
    // While blinking, the text changes but the line stays hidden until setBlinking(false).
    m_line->setVisible(!m_blinking);
}

void StatusPresenter::setText(const QString& text) {
    m_line->setText(text);
}

void StatusPresenter::sayAndKeep(const QString& text) {
    say(text);
    m_keep = true;
}

bool StatusPresenter::checkInKeepsStatus() {
    // Read and cleared together: only the first check-in after a keep sees true.
    const bool kept = m_keep;
    m_keep = false;
    return kept;
}

void StatusPresenter::setBlinking(bool blinking) {
    m_blinking = blinking;
    m_line->setVisible(!blinking);
}

} // namespace corvalen::session

#include "moc_status_presenter.cpp"
