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
#include <QRadioButton>
#include <QTextEdit>

namespace corvalen::app {

namespace {

constexpr double kReadableCountPointSize = 9.0;

} // namespace

void MainWindow::buildPanels() {
    using W = appearance::WindowControl;
    m_controls.add(W::Window, this);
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
                                 m_controls, this);
    setCentralWidget(m_surface);
    QWidget* central = m_surface;

    m_checkInPanel = new CheckInPanel(central);
    m_controls.add(W::CheckInFrame, m_checkInPanel);
    m_controls.add(W::CallCaption, m_checkInPanel->callCaption);
    m_controls.add(W::CallBox, m_checkInPanel->callBox);
    m_controls.add(W::StatusLine, m_checkInPanel->status);
    m_controls.add(W::IdentificationTime, m_checkInPanel->identification);
    for (const W control : {W::CheckInFrame, W::CallCaption, W::CallBox, W::StatusLine})
        m_surface->place(control);
    m_surface->placeAs(W::StatusLine, W::IdentificationTime);

    m_figures = new NetFiguresPanel(central);
    m_controls.add(W::FiguresFrame, m_figures);
    m_controls.add(W::NetControlCaption, m_figures->heading);
    m_controls.add(W::NetControl, m_figures->netControl);
    m_controls.add(W::ChangeNetControl, m_figures->change);
    m_controls.add(W::NetManagerCaption, m_figures->managerCaption());
    m_controls.add(W::NetManager, m_figures->manager);
    m_controls.add(W::CheckInsCaption, m_figures->checkInCaption());
    m_controls.add(W::CheckInCount, m_figures->checkInCount);
    m_controls.add(W::TrafficCaption, m_figures->trafficCaption());
    m_controls.add(W::TrafficCount, m_figures->trafficCount);
    m_surface->place(W::FiguresFrame);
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
    m_controls.add(W::EndOfNet, m_endOfNet);
    m_surface->place(W::EndOfNet);
    // The member panel (fraAdd) opens in the station picture's place, so nothing else moves. It is
    // made when a command first opens it (makeMemberPanel), as if it had been made here.
    m_picture = named(new session::PictureBox(central), "Image1", "Station picture");
    m_picture->hide();
    m_controls.add(W::StationPicture, m_picture);
    m_surface->placeAs(W::MemberPanel, W::StationPicture);

    m_stations = new StationsPanel(central);
    m_controls.add(W::StationsFrame, m_stations);
    m_controls.add(W::CheckInList, m_stations->list);
    m_surface->place(W::StationsFrame);
    m_search = new SearchPanel(central);
    m_controls.add(W::SearchFrame, m_search);
    m_controls.add(W::UnknownCaption, m_search->unknownCaption);
    m_controls.add(W::SuggestCaption, m_search->suggestionsCaption);
    m_controls.add(W::UnknownList, m_search->unknown);
    m_controls.add(W::SuggestionList, m_search->suggestions);
    m_controls.add(W::ClearSearch, m_search->clear);
    m_surface->place(W::SearchFrame);
    // The known calls for what is being typed: not placed by the layout, it stands under the
    // check-in panel while it is shown (see TypeAheadList).
    m_typeAhead = named(new QListWidget(central), "lstTypeAhead", "Known calls holding the typed call");
    m_typeAhead->setFont(sized(m_typeAhead->font(), 14));
    m_members = new MembersPanel(central);
    m_controls.add(W::MemberCountPanel, m_members);
    m_controls.add(W::MemberCount, m_members->members);
    m_controls.add(W::MemberCountCaption, m_members->membersCaption);
    m_controls.add(W::BirthdaysFrame, m_members->birthdayFrame);
    m_controls.add(W::BirthdayList, m_members->birthdays);
    m_controls.add(W::DeletedFrame, m_members->deletedFrame);
    m_controls.add(W::DeletedList, m_members->purged);
    // The count's place is named after the count; the panel around it stands there.
    m_surface->placeAs(W::MemberCount, W::MemberCountPanel);
    m_surface->place(W::BirthdaysFrame);
    m_surface->place(W::DeletedFrame);

    m_info = new preamble::InfoPanel({m_s.folders.dataFolder, m_s.appearanceDialogs, m_s.settings,
                                      m_s.prompts, m_s.screenPx == QSize(1024, 768)},
                                     m_checkInPanel->callBox, central);
    m_controls.add(W::InfoFrame, m_info);
    m_controls.add(W::PreambleOption, m_info->preambleOption());
    m_controls.add(W::InstructionsOption, m_info->instructionsOption());
    m_controls.add(W::InfoText, m_info->textBox());
    m_surface->place(W::InfoFrame);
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
    m_memberPanelMade = true;
    enterMemberPanel(*panel);
    m_appearance->applyAgainTo(*panel);
    m_surface->placeLate(appearance::WindowControl::MemberPanel, appearance::WindowControl::MemberPanel);
    return panel;
}

void MainWindow::enterMemberPanel(stations::MemberPanel& panel) {
    using W = appearance::WindowControl;
    m_controls.add(W::MemberPanel, &panel);
    m_controls.add(W::ModeCaption, panel.modeCaption);
    m_controls.add(W::MemberCallCaption, panel.callCaption);
    m_controls.add(W::MemberCall, panel.call);
    m_controls.add(W::NewCallCaption, panel.newCallCaption);
    m_controls.add(W::NewCall, panel.newCall);
    m_controls.add(W::NameCaption, panel.nameCaption);
    m_controls.add(W::Name, panel.name);
    m_controls.add(W::BirthdayCaption, panel.birthdayCaption);
    m_controls.add(W::Birthday, panel.birthday);
    m_controls.add(W::StatusCaption, panel.statusCaption);
    m_controls.add(W::Status, panel.status);
    m_controls.add(W::CityCaption, panel.cityCaption);
    m_controls.add(W::City, panel.city);
}

QStringList MainWindow::controlFaults() const {
    QStringList faults = m_controls.faults(appearance::madeWithTheWindow());
    if (m_memberPanelMade)
        faults += m_controls.faults(appearance::madeWithTheMemberPanel());
    return faults + m_surface->unplaced();
}

} // namespace corvalen::app
