#pragma once

#include "platform/sound.h"

#include <functional>
#include <QObject>

class QLineEdit;
class QListWidget;

namespace corvalen::reminders {

// Plays the birthday tune once, the first time the check-in box gets the focus after the load,
// when someone has a birthday today and the operator has not switched the tune off.
class BirthdayTune : public QObject {
    Q_OBJECT
public:
    BirthdayTune(QLineEdit* callBox, const QListWidget* birthdays, std::function<bool()> disabled,
                 platform::SoundPlayer& sound, QString tunePath, QObject* parent = nullptr);

    // Set at the load: due from the second run on, when the option was off at start-up. Switching
    // the option off later in the run does not bring the tune back.
    void setPending(bool pending) { m_pending = pending; }
    bool pending() const { return m_pending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_callBox;
    const QListWidget* m_birthdays;
    std::function<bool()> m_disabled; // "Disable Birthday Sound" is on
    platform::SoundPlayer& m_sound;
    QString m_tunePath;
    bool m_pending = false;
};

} // namespace corvalen::reminders
