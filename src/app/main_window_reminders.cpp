// Today's birthdays, the clock-change and holiday notices and the identification reminder.
#include "main_window.h"
#include "panels/main_panels.h"
#include "reminders/birthdays.h"
#include "reminders/date_rules.h"
#include "reminders/reminder_sounds.h"
#include "reminders/ui/birthday_tune.h"
#include "reminders/ui/holiday_notice.h"
#include "reminders/ui/identification_reminder.h"
#include "session/ui/status_presenter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace corvalen::app {

// Builds the identification reminder around a timer the window owns and routes its blinking to the
// status line, then builds the birthday tune over the call box and the birthday list.
void MainWindow::buildReminders() {
    m_identificationTimer = new QTimer(this);
    m_identificationTimer->setObjectName(QStringLiteral("IDTimer"));
    m_identification = new reminders::IdentificationReminder(
        m_identificationTimer, m_checkInPanel->identification, m_s.clock, m_s.sound,
        m_s.folders.dataFolder + QLatin1String(reminders::kIdentificationSound), m_s.screenPx, this);
    connect(m_identification, &reminders::IdentificationReminder::blinkingChanged, m_status,
            &session::StatusPresenter::setBlinking);

    // The tune's predicate reads the workspace's options each time it is asked, so a later change
    // to DisableBirthdaySound is seen without rebuilding the tune.
    const RunOptions& options = m_ws->options();
    m_birthdayTune = new reminders::BirthdayTune(
        m_checkInPanel->callBox, m_members->birthdays,
        [&options] { return options.isOn(Option::DisableBirthdaySound); }, m_s.sound,
        m_s.folders.dataFolder + QLatin1String(reminders::kBirthdayTune), this);
}

// Fills the purged list from the load report and the birthday list from the station table for
// today's date, then arms the tune and may show the holiday notice; both lists are filled before
// the modal notice can block.
void MainWindow::showPurgedAndTodays(const stations::LoadReport& report) {
    m_members->purged->addItems(report.purged);
    m_members->birthdays->addItems(reminders::todaysBirthdays(m_ws->table(), m_s.clock.today()));
    // On the first run the options are not read yet, so the tune waits for the next start.
    m_birthdayTune->setPending(!isFirstRun(m_s.settings) &&
                               !m_ws->options().isOn(Option::DisableBirthdaySound));
    remindOfHoliday();
}

void MainWindow::remindOfHoliday() {
    // Anything but an eve yields None, and no notice is built.
    const reminders::Holiday holiday = reminders::holidayEve(m_s.clock.today());
    if (holiday == reminders::Holiday::None)
        return;
    // The notice's text names the trimmed name of the current net control; exec() is modal, so the
    // notice lives on the stack until it is dismissed.
    reminders::HolidayNotice notice(QLatin1String(reminders::kHolidayCaption),
                                    reminders::holidayText(holiday, m_ws->net().netControl().name.trimmed()),
                                    m_s.screenPx, this);
    notice.exec();
}

} // namespace corvalen::app
