// The member panel, the Edit menu and the clicks that open the panel.
#include "main_window.h"
#include "session/ui/picture_box.h"
#include "stations/entry_ui/member_panel.h"

#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>

namespace corvalen::app {

void MainWindow::buildStationEntry() {
    auto* edit = new QMenu(QStringLiteral("&Edit"), this);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    stations::StationEntryMenus menus;
    menus.editMenu = edit;
    menus.add = edit->addAction(QStringLiteral("&Add"));
    menus.add->setObjectName(QStringLiteral("mnuEditAdd"));
    menus.edit = edit->addAction(QStringLiteral("&Edit"));
    menus.edit->setObjectName(QStringLiteral("mnuEditEdit"));
    menus.remove = edit->addAction(QStringLiteral("&Delete"));
    menus.remove->setObjectName(QStringLiteral("mnuEditDelete"));
    edit->addSeparator();
    menus.changeCall = edit->addAction(QStringLiteral("Change CallSign"));
    menus.changeCall->setObjectName(QStringLiteral("mnuChgCall"));
    // Right after the File menu.
    const QList<QAction*> bar = menuBar()->actions();
    const auto file = std::find_if(bar.begin(), bar.end(), [](const QAction* a) {
        return a->menu() && a->menu()->objectName() == QLatin1String("mnuFile");
    });
    QAction* next = file == bar.end() || std::next(file) == bar.end() ? nullptr : *std::next(file);
    menuBar()->insertMenu(next, edit);

    // The panel opens in the room the station picture keeps, so nothing else on the window moves.
    auto* panel = new stations::MemberPanel(m_w.picture->parentWidget());
    auto* column = qobject_cast<QBoxLayout*>(m_w.picture->parentWidget()->layout()->itemAt(0)->layout());
    column->insertWidget(column->indexOf(m_w.picture), panel, 1);
    m_checkIn->setEntryPanel(panel);
    m_w.entryPanel = panel;

    m_entry = new stations::StationEntryController(
        panel, menus, m_w, m_info.members,
        {m_net, m_table, m_file, m_editor, *m_checkIn, m_s.clock, m_s.folders, m_s.sound, m_s.prompts}, this);
}

} // namespace corvalen::app
