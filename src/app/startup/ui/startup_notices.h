#pragma once

#include "app/startup/startup_sequence.h"
#include "platform/keyboard_locks.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "settings/passwords.h"

#include <QSize>

namespace corvalen::app {

// The splash's notices as windows: the clock-change notice (frmHoliday), the callsign service's
// login window (frmQRZ) and the report reminder's message box. Each waits for the operator.
class DialogStartupNotices final : public StartupNotices {
public:
    DialogStartupNotices(QSize screenPx, platform::SettingsStore& settings, settings::Passwords& passwords,
                         platform::Prompts& prompts, platform::KeyboardLocks& keyboard)
        : m_screenPx(screenPx), m_settings(settings), m_passwords(passwords), m_prompts(prompts),
          m_keyboard(keyboard) {}

    void showClockChange(reminders::ClockChange change) override;
    void offerLookupLogin() override;
    void showReportReminder() override;

private:
    QSize m_screenPx;
    platform::SettingsStore& m_settings;
    settings::Passwords& m_passwords;
    platform::Prompts& m_prompts;
    platform::KeyboardLocks& m_keyboard;
};

} // namespace corvalen::app
