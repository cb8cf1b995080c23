// Where the panels of the main window stand.
#include "main_window.h"
#include "panels/main_panels.h"
#include "session/ui/picture_box.h"
#include "stations/entry_ui/member_panel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::app {

void MainWindow::buildPanels() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(8);

    // Left column: the call box with its status line, the net figures, "73" and the picture.
    auto* left = new QVBoxLayout;
    m_checkInPanel = new CheckInPanel(central);
    left->addWidget(m_checkInPanel);
    m_figures = new NetFiguresPanel(central);
    left->addWidget(m_figures);
    // The end of the net. It turns green while pressed, so the operator sees the press register.
    m_endOfNet = named(new QPushButton(QStringLiteral("73"), central), "cmdExit", "end of net");
    QFont endFont = m_endOfNet->font();
    endFont.setPointSize(16);
    endFont.setBold(true);
    m_endOfNet->setFont(endFont);
    m_endOfNet->setFocusPolicy(Qt::NoFocus);
    m_endOfNet->setStyleSheet(QStringLiteral("QPushButton:pressed { background-color: rgb(0, 255, 0); }"));
    left->addWidget(m_endOfNet);
    // The member panel opens in the room the station picture keeps, so nothing else moves.
    m_memberPanel = new stations::MemberPanel(central);
    left->addWidget(m_memberPanel, 1);
    m_picture = named(new session::PictureBox(central), "Image1", "Station picture");
    m_picture->setMinimumSize(240, 240);
    m_picture->hide();
    left->addWidget(m_picture, 1);
    columns->addLayout(left, 36);

    // Middle: the stations in the net.
    m_stations = new StationsPanel(central);
    columns->addWidget(m_stations, 37);

    // Right column: search results; members, birthdays and deleted stations.
    auto* right = new QVBoxLayout;
    m_search = new SearchPanel(central);
    right->addWidget(m_search, 3);
    m_members = new MembersPanel(central);
    right->addWidget(m_members, 3);
    columns->addLayout(right, 27);
}

} // namespace corvalen::app
