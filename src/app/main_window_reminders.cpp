// Today's birthdays, the clock-change and holiday notices, the identification reminder and the
// Help menu's windows.
#include "main_window.h"
#include "program_values.h"
#include "reminders/birthdays.h"
#include "reminders/date_rules.h"
#include "reminders/reminder_sounds.h"
#include "reminders/ui/birthday_tune.h"
#include "reminders/ui/holiday_notice.h"
#include "reminders/ui/identification_reminder.h"
#include "reminders/ui/info_windows.h"
#include "session/ui/status_line.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace corvalen::app {

namespace {

void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The column layout of the central area that holds `widget`.
QBoxLayout* columnOf(QWidget* widget, QLayout* central) {
    for (int i = 0; i < central->count(); ++i)
        if (auto* column = qobject_cast<QBoxLayout*>(central->itemAt(i)->layout());
            column && column->indexOf(widget) >= 0)
            return column;
    return nullptr;
}

} // namespace

void MainWindow::buildReminders() {
    // Today's birthdays, in the right column between the member count and the deleted stations.
    auto* fraBday = new QGroupBox(QStringLiteral("TODAY'S BIRTHDAYS"), centralWidget());
    fraBday->setObjectName(QStringLiteral("FraBday"));
    auto* bdayLayout = new QVBoxLayout(fraBday);
    m_birthdays = new QListWidget(fraBday);
    m_birthdays->setObjectName(QStringLiteral("lst2"));
    m_birthdays->setAccessibleName(QStringLiteral("Today's birthdays"));
    m_birthdays->setSelectionMode(QAbstractItemView::NoSelection);
    m_birthdays->setFocusPolicy(Qt::NoFocus);
    bdayLayout->addWidget(m_birthdays);
    if (QBoxLayout* right = columnOf(m_w.searchFrame, centralWidget()->layout()))
        right->insertWidget(right->indexOf(m_info.purged->parentWidget()), fraBday, 1);

    // "ID TIME" takes the status line's place while it blinks: both share one cell, and both keep
    // their room when hidden, so nothing below them moves with the blink.
    auto* idLabel = new QLabel(QStringLiteral("ID TIME"), m_w.status->parentWidget());
    idLabel->setObjectName(QStringLiteral("lblIDTime"));
    QFont idFont = idLabel->font();
    idFont.setPointSize(24);
    idFont.setBold(true);
    idLabel->setFont(idFont);
    idLabel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    idLabel->setAlignment(Qt::AlignCenter);
    keepPlaceWhenHidden(idLabel);
    keepPlaceWhenHidden(m_w.status);
    if (auto* frame = qobject_cast<QBoxLayout*>(m_w.status->parentWidget()->layout())) {
        const int at = frame->indexOf(m_w.status);
        frame->removeWidget(m_w.status);
        auto* cell = new QGridLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        cell->addWidget(m_w.status, 0, 0);
        cell->addWidget(idLabel, 0, 0);
        frame->insertLayout(at, cell);
    }
    m_identificationTimer = new QTimer(this);
    m_identificationTimer->setObjectName(QStringLiteral("IDTimer"));
    m_identification = new reminders::IdentificationReminder(
        m_identificationTimer, idLabel, m_w.status, m_s.clock, m_s.sound,
        m_s.folders.dataFolder + QLatin1String(reminders::kIdentificationSound), m_s.screenPx, this);
    m_w.identificationBlink = m_identification->blinkTimer();

    m_birthdayTune = new reminders::BirthdayTune(
        m_w.callBox, m_birthdays, optionAction(Option::DisableBirthdaySound), m_s.sound,
        m_s.folders.dataFolder + QLatin1String(reminders::kBirthdayTune), this);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* about = help->addAction(QStringLiteral("A&bout"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, [this] {
        auto* window = new reminders::AboutWindow(QLatin1String(kProgramVersion), m_s.screenPx, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
    QAction* memorial = help->addAction(QStringLiteral("In &Memorial"));
    memorial->setObjectName(QStringLiteral("mnuMemorial"));
    connect(memorial, &QAction::triggered, this, [this] {
        auto* window = new reminders::MemorialWindow(m_s.folders.systemFolder, m_s.screenPx, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

void MainWindow::remindOfClockChange() {
    const reminders::ClockChange change = reminders::clockChangeEve(m_s.clock.today());
    if (change == reminders::ClockChange::None)
        return;
    reminders::HolidayNotice notice(QLatin1String(reminders::kClockChangeCaption),
                                    reminders::clockChangeText(change), m_s.screenPx, this);
    notice.exec();
}

void MainWindow::remindOfToday() {
    m_birthdays->addItems(reminders::todaysBirthdays(m_table, m_s.clock.today()));
    // On the first run the options are not read yet, so the tune waits for the next start.
    m_birthdayTune->setPending(!isFirstRun(m_s.settings) &&
                               !optionAction(Option::DisableBirthdaySound)->isChecked());

    const reminders::Holiday holiday = reminders::holidayEve(m_s.clock.today());
    if (holiday == reminders::Holiday::None)
        return;
    reminders::HolidayNotice notice(QLatin1String(reminders::kHolidayCaption),
                                    reminders::holidayText(holiday, m_net.netControl().name.trimmed()),
                                    m_s.screenPx, this);
    notice.exec();
}

} // namespace corvalen::app
