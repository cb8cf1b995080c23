// The month's report window.
#include "main_window.h"
#include "report/ui/report_window.h"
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

} // namespace corvalen::app
