#include "identification_reminder.h"

#include <QLabel>

namespace corvalen::reminders {

IdentificationReminder::IdentificationReminder(QTimer* checkTimer, QLabel* idLabel,
                                               const platform::Clock& clock, platform::SoundPlayer& sound,
                                               QString soundPath, QSize screenPx, QObject* parent)
    : QObject(parent), m_label(idLabel), m_clock(clock), m_sound(sound), m_soundPath(std::move(soundPath)),
      m_screenPx(screenPx) {
    m_blink.setObjectName(QStringLiteral("Timer1"));
    m_blink.setInterval(200);
    connect(&m_blink, &QTimer::timeout, this, [this, checkTimer] {
        // The operator handed the net to another station during the reminder: with no more
        // checks to end it, it ends here.
        if (!checkTimer->isActive()) {
            end();
            return;
        }
        m_label->setVisible(!m_label->isVisible());
    });
    // A coarse timer may drift by most of its interval; a precise one keeps the ticks near whole
    // seconds, so the fifteen seconds of a reminder are seen tick by tick.
    checkTimer->setTimerType(Qt::PreciseTimer);
    checkTimer->setInterval(1000);
    connect(checkTimer, &QTimer::timeout, this, &IdentificationReminder::check);
    m_label->hide();
}

void IdentificationReminder::check() {
    switch (m_schedule.tick(m_clock.now(), m_blink.isActive())) {
    case IdentificationSchedule::Step::Start:
        start();
        break;
    case IdentificationSchedule::Step::End:
        end();
        break;
    case IdentificationSchedule::Step::Nothing:
        break;
    }
}

void IdentificationReminder::start() {
    m_sound.play(m_soundPath);
    if (m_screenPx == QSize(1280, 960)) {
        QFont f = m_label->font();
        f.setPointSize(28);
        m_label->setFont(f);
    }
    emit blinkingChanged(true);
    m_label->show();
    m_blink.start();
}

void IdentificationReminder::end() {
    m_blink.stop();
    m_label->hide();
    emit blinkingChanged(false);
}

} // namespace corvalen::reminders

#include "moc_identification_reminder.cpp"
