// The Reports menu: the month's report and its editor.
#include "main_window.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_window.h"
#include "settings/catalogue.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace corvalen::app {

void MainWindow::buildReportMenu() {
    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    QAction* monthly = reports->addAction(QStringLiteral("&Monthly Report"));
    monthly->setObjectName(QStringLiteral("mnuReportsMonthly"));
    connect(monthly, &QAction::triggered, this, &MainWindow::showMonthlyReport);
    QAction* editor = reports->addAction(QStringLiteral("&Report Editor"));
    editor->setObjectName(QStringLiteral("mnuReportEditor"));
    connect(editor, &QAction::triggered, this, [this] {
        report::ReportEditor e(m_s.settings, m_s.prompts, this);
        e.exec();
    });
}

void MainWindow::showMonthlyReport() {
    const report::ReportPeople people{settings::read(m_s.settings, settings::kUserName),
                                      settings::read(m_s.settings, settings::kUserCall), m_net.manager().name,
                                      m_net.manager().call};
    auto* w = new report::ReportWindow({m_s.settings, m_s.prompts, m_s.printers, m_s.folders, m_s.clock},
                                       people, this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show(); // without waiting: the net goes on beside it
}

} // namespace corvalen::app
