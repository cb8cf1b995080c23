#pragma once

#include "platform/clock.h"
#include "platform/sound.h"
#include "reminders/identification.h"

#include <QObject>
#include <QSize>
#include <QTimer>

class QLabel;
class QWidget;

namespace corvalen::reminders {

// The station identification reminder: each tick of the check timer (IDTimer, once a second,
// running while the operator is net control) asks the schedule; a reminder plays the sound and
// blinks "ID TIME" in the status line's place for fifteen seconds.
class IdentificationReminder : public QObject {
    Q_OBJECT
public:
    IdentificationReminder(QTimer* checkTimer, QLabel* idLabel, const platform::Clock& clock,
                           platform::SoundPlayer& sound, QString soundPath, QSize screenPx,
                           QObject* parent = nullptr);

    // Timer1: runs while a reminder is on.
    const QTimer* blinkTimer() const { return &m_blink; }

    // One check of the clock (a tick of IDTimer).
    void check();

signals:
    // "ID TIME" starts or stops blinking in the status line's place.
    void blinkingChanged(bool blinking);

private:
    void start();
    void end();

    QLabel* m_label;
    const platform::Clock& m_clock;
    platform::SoundPlayer& m_sound;
    QString m_soundPath;
    QSize m_screenPx;
    QTimer m_blink;
    IdentificationSchedule m_schedule;
};

} // namespace corvalen::reminders
