// Where the panels of the main window stand.
#include "appearance/ui/appearance_appliers.h"
#include "main_window.h"
#include "panels/main_panels.h"
#include "panels/panel_surface.h"
#include "panels/panel_text.h"
#include "preamble/ui/info_panel.h"
#include "session/ui/picture_box.h"
#include "session/ui/status_line.h"
#include "stations/entry_ui/member_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvalen::app {

namespace {

constexpr double kReadableCountPointSize = 9.0;

} // namespace

void MainWindow::buildPanels() {
    // The surface places every panel by the window's layout, on each resize.
    m_surface = new PanelSurface({m_s.screenPx == QSize(1024, 768),
                                  [this] { return m_ws->options().isOn(Option::DisablePreambleWindow); },
                                  [this] { return lineColour(); },
                                  [this] {
                                      // A maximised window keeps its fonts; from the second run on the entry
                                      // font is the stored one again.
                                      if (m_laterRun)
                                          m_appearance->applyEntryFont();
                                  }},
                                 this);
    setCentralWidget(m_surface);
    QWidget* central = m_surface;

    m_checkInPanel = new CheckInPanel(central);
    m_surface->placeAs("Fra1", m_checkInPanel);
    m_surface->placeAs("Label3", m_checkInPanel->findChild<QLabel*>(QStringLiteral("Label3")));
    m_surface->placeAs("TxtChkin", m_checkInPanel->callBox);
    m_surface->placeAs("lblStatus", m_checkInPanel->status);
    m_surface->placeAs("lblStatus", m_checkInPanel->identification);

    m_figures = new NetFiguresPanel(central);
    m_surface->placeAs("fraFormData", m_figures);
    // The counts are read across the desk while the net runs, also in a small window.
    for (const QWidget* count : {m_figures->checkInCount, m_figures->trafficCount})
        m_surface->keepAtLeast(count, kReadableCountPointSize);
    // The end of the net. It turns green while pressed, so the operator sees the press register.
    m_endOfNet = named(new QPushButton(QStringLiteral("73"), central), "cmdExit", "end of net");
    QFont endFont = m_endOfNet->font();
    endFont.setPointSize(16);
    endFont.setBold(true);
    m_endOfNet->setFont(endFont);
    m_endOfNet->setFocusPolicy(Qt::NoFocus);
    m_endOfNet->setStyleSheet(QStringLiteral("QPushButton:pressed { background-color: rgb(0, 255, 0); }"));
    m_surface->placeAs("cmdExit", m_endOfNet);
    // The member panel (fraAdd) opens in the station picture's place, so nothing else moves. It is
    // made when a command first opens it (makeMemberPanel), as if it had been made here.
    m_picture = named(new session::PictureBox(central), "Image1", "Station picture");
    m_picture->hide();
    m_surface->placeAs("fraAdd", m_picture);

    m_stations = new StationsPanel(central);
    m_surface->placeAs("FraStations", m_stations);
    m_search = new SearchPanel(central);
    m_surface->placeAs("FraSearch", m_search);
    // The known calls for what is being typed: not placed by the layout, it stands under the
    // check-in panel while it is shown (see TypeAheadList).
    m_typeAhead = named(new QListWidget(central), "lstTypeAhead", "Known calls holding the typed call");
    m_typeAhead->setFont(sized(m_typeAhead->font(), 14));
    m_members = new MembersPanel(central);
    m_surface->placeAs("lblMembers", m_members);
    m_surface->placeAs("FraBday", m_members->birthdayFrame);
    m_surface->placeAs("fraDeletedStations", m_members->deletedFrame);

    m_info = new preamble::InfoPanel({m_s.folders.dataFolder, m_s.appearanceDialogs, m_s.settings,
                                      m_s.prompts, m_s.screenPx == QSize(1024, 768)},
                                     m_checkInPanel->callBox, central);
    m_surface->placeAs("fraInfo", m_info);
}

stations::MemberPanel* MainWindow::makeMemberPanel() {
    // The last control before the panel's place in the Tab order, had it been made with the window.
    QWidget* before = m_picture->previousInFocusChain();
    while (before != this && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    auto* panel = new stations::MemberPanel(m_surface);
    panel->hide();
    panel->stackUnder(m_picture); // where it stood: under the picture that shares its place
    QList<QWidget*> boxes;        // the panel's controls that take the keyboard, in its own order
    for (QWidget* w = panel->nextInFocusChain(); panel->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            boxes.append(w);
    if (before != this)
        for (QWidget* box : boxes) {
            QWidget::setTabOrder(before, box);
            before = box;
        }
    // The fonts and colours the other controls have now, then its place and its share of the
    // window's height.
    m_appearance->applyAgainTo(*panel);
    m_surface->placeLate("fraAdd", panel);
    return panel;
}

} // namespace corvalen::app
