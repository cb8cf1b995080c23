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
    IdentificationReminder(QTimer* checkTimer, QLabel* idLabel, QWidget* statusLine,
                           const platform::Clock& clock, platform::SoundPlayer& sound, QString soundPath,
                           QSize screenPx, QObject* parent = nullptr);

    // Timer1: runs while a reminder is on; the check-in controls keep the status line hidden then.
    const QTimer* blinkTimer() const { return &m_blink; }

    // One check of the clock (a tick of IDTimer).
    void check();

private:
    void start();
    void end();

    QLabel* m_label;
    QWidget* m_status;
    const platform::Clock& m_clock;
    platform::SoundPlayer& m_sound;
    QString m_soundPath;
    QSize m_screenPx;
    QTimer m_blink;
    IdentificationSchedule m_schedule;
};

} // namespace corvalen::reminders
