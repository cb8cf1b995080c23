// The month's report and its reminder at start.
#include "main_window.h"
#include "platform/text_codec.h"
#include "report/report_reminder.h"
#include "report/ui/report_window.h"
#include "roster/roster.h"
#include "session/ui/status_presenter.h"
#include "settings/catalogue.h"

namespace corvalen::app {

void MainWindow::showMonthlyReport() {
    const report::ReportPeople people{settings::read(m_s.settings, settings::kUserName),
                                      settings::read(m_s.settings, settings::kUserCall),
                                      m_ws->net().manager().name, m_ws->net().manager().call};
    auto* w = new report::ReportWindow({m_s.settings, m_s.prompts, m_s.printers, m_s.folders, m_s.clock},
                                       people, this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show(); // without waiting: the net goes on beside it
}

void MainWindow::remindOfReport() {
    // Only the operator who runs today's net is reminded (and only that start re-arms the flag).
    const QString name = settings::read(m_s.settings, settings::kUserName).trimmed();
    const QString call = settings::read(m_s.settings, settings::kUserCall).trimmed();
    const session::NetRole& today = m_ws->net().netControl();
    if (!roster::hasCall(call) || call.compare(today.call.trimmed(), Qt::CaseInsensitive) != 0 ||
        name.compare(today.name.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    const report::ReportReminder reminder = report::runReportReminder(m_s.settings, m_s.clock.today());
    if (!reminder.stored)
        m_status->say(platform::kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + reminder.stored.error());
    if (reminder.warn)
        m_s.prompts.ask({QStringLiteral("RESET NET REPORT"), report::reportReminderText(),
                         platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
}

} // namespace corvalen::app
