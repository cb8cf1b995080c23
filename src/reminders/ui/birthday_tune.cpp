/*
 * Listens to the check-in box's focus events and plays the birthday tune at most once for each
 * setPending(true). It plays only while the birthday list has entries and the off switch reads
 * false.
 */
#include "birthday_tune.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

namespace corvalen::reminders {

BirthdayTune::BirthdayTune(QLineEdit* callBox, const QListWidget* birthdays, std::function<bool()> disabled,
                           platform::SoundPlayer& sound, QString tunePath, QObject* parent)
    : QObject(parent), m_callBox(callBox), m_birthdays(birthdays), m_disabled(std::move(disabled)),
      m_sound(sound), m_tunePath(std::move(tunePath)) {
    m_callBox->installEventFilter(this);
}

bool BirthdayTune::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_callBox && event->type() == QEvent::FocusIn && m_pending && m_birthdays->count() > 0 &&
        !m_disabled()) {
        // The flag is cleared before the sound starts, so a second focus-in never repeats the
        // tune.
        m_pending = false;
        m_sound.play(m_tunePath);
    }
    // The event is passed on, so the box still takes the focus; the filter only listens.
    return QObject::eventFilter(watched, event);
}

} // namespace corvalen::reminders

#include "moc_birthday_tune.cpp"
