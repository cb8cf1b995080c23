/*
 * Shows who runs the net and the check-in and traffic counts, and rearranges them to suit the
 * panel's width. The constructor makes every control, then arrange() lays them into one grid in
 * either three or five rows. arrangeForWidth() compares the panel's width with sideBySideWidth()
 * and calls arrange() only when the choice changes; a resize, a new heading or the surface's font
 * fitting triggers it. The show* methods only set texts, colours and visibility.
 */
#include "net_figures_panel.h"

#include "panel_text.h"

#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvalen::app {

using common::named;

namespace {

constexpr int kSpacingPx = 2;
// Added to the computed width so that a panel exactly at the computed width still has room for the
// frame's rounding.
constexpr int kSparePx = 4; // what the frame's rounding takes beyond the hints

int hinted(const QWidget* w) {
    return w->sizeHint().width();
}

// Between a caption and its figure: a space of the captions' font, so that large captions do not
// run into their figures ("TRAFFIC0").
int gapAfter(const QWidget* caption) {
    // The gap is never less than the grid's spacing, even with a tiny caption font.
    return std::max(kSpacingPx, caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

} // namespace

NetFiguresPanel::NetFiguresPanel(QWidget* parent) : QGroupBox(QStringLiteral("NET INFO"), parent) {
    setObjectName(QStringLiteral("fraFormData"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setSpacing(kSpacingPx);
    heading = caption("NET CONTROL", this, "Label4");
    change = named(new QPushButton(QStringLiteral("CHANGE"), this), "CmdChange");
    change->setFocusPolicy(Qt::NoFocus);
    netControl = named(new QLabel(this), "lblNetCtl", "Net control");
    m_managerCaption = caption("NET MANAGER", this, "Label2");
    manager = named(new QLabel(this), "lblNetMgr", "Net manager");
    m_checkInCaption = caption("CHECK INS", this, "Label5");
    checkInCount = named(new QLabel(QStringLiteral("0"), this), "lblChkins", "Check-in count");
    checkInCount->setFont(sized(checkInCount->font(), 20));
    m_trafficCaption = caption("TRAFFIC", this, "Label1");
    trafficCount = named(new QLabel(QStringLiteral("0"), this), "lblTraffic", "Traffic count");
    trafficCount->setFont(sized(trafficCount->font(), 20));
    trafficCount->setToolTip(QStringLiteral(
        "Left click, Keypad + or F8: one more message.\nRight click, Keypad - or F7: one less."));
    trafficCount->setCursor(Qt::PointingHandCursor);
    share = named(new QLabel(this), "lblShare", "Shared net");
    showShare(QString(), QString());
    // The narrow arrangement places every control in the grid before the first width check.
    // arrangeForWidth() re-arranges only on a change, so without this call a narrow panel would
    // never have its controls placed.
    arrange(false);
}

void NetFiguresPanel::arrange(bool sideBySide) {
    // Every control is taken out first so that each one stands in only one cell after it is added
    // again.
    for (QWidget* w : {static_cast<QWidget*>(heading), static_cast<QWidget*>(change),
                       static_cast<QWidget*>(netControl), static_cast<QWidget*>(m_managerCaption),
                       static_cast<QWidget*>(manager), static_cast<QWidget*>(m_checkInCaption),
                       static_cast<QWidget*>(checkInCount), static_cast<QWidget*>(m_trafficCaption),
                       static_cast<QWidget*>(trafficCount), static_cast<QWidget*>(share)})
        m_grid->removeWidget(w);
    int row = 0;
    if (sideBySide) {
        m_grid->addWidget(heading, row, 0);
        m_grid->addWidget(netControl, row, 1, 1, 2);
        m_grid->addWidget(change, row++, 3, Qt::AlignRight);
        m_grid->addWidget(m_managerCaption, row, 0);
        m_grid->addWidget(manager, row++, 1, 1, 3);
    } else {
        m_grid->addWidget(heading, row, 0, 1, 2);
        // In the narrow arrangement, CHANGE shares the heading's row, and each name and caption
        // below it spans all four columns on a row of its own.
        m_grid->addWidget(change, row++, 2, 1, 2, Qt::AlignRight);
        m_grid->addWidget(netControl, row++, 0, 1, 4);
        m_grid->addWidget(m_managerCaption, row++, 0, 1, 4);
        m_grid->addWidget(manager, row++, 0, 1, 4);
    }
    // Both arrangements end with the two counts on one row and the share indicator under them.
    m_grid->addWidget(m_checkInCaption, row, 0);
    m_grid->addWidget(checkInCount, row, 1);
    m_grid->addWidget(m_trafficCaption, row, 2);
    m_grid->addWidget(trafficCount, row++, 3);
    m_grid->addWidget(share, row, 0, 1, 4);
    m_sideBySide = sideBySide;
}

int NetFiguresPanel::sideBySideWidth() const {
    // The traffic caption is left out of the caption column because it stands in column 2, within
    // the counts' row.
    const int captions = std::max({hinted(heading), hinted(m_managerCaption), hinted(m_checkInCaption)});
    const int gap = gapAfter(heading);
    const int rows =
        std::max({hinted(netControl) + hinted(change) + gap, hinted(manager),
                  hinted(checkInCount) + hinted(m_trafficCaption) + hinted(trafficCount) + 2 * gap});
    const QMargins m = m_grid->contentsMargins();
    const int frame = width() - contentsRect().width();
    // The width is the caption column, a gap, the widest row, the margins, the frame and the spare
    // pixels. For example, captions 80 + gap 4 + rows 150 + margins 4+4 + frame 2 + spare 4 gives
    // 248.
    return captions + gap + rows + m.left() + m.right() + frame + kSparePx;
}

void NetFiguresPanel::arrangeForWidth() {
    // Panels at least as wide as the three-row arrangement needs get it; narrower ones get five
    // rows.
    const bool sideBySide = width() >= sideBySideWidth();
    if (sideBySide != m_sideBySide)
        arrange(sideBySide);
    // A space between captions and figures where the panel has the room, the least otherwise.
    m_grid->setHorizontalSpacing(gapAfter(heading));
    // The minimum is read after the wider spacing is set, so the fallback is taken only when a
    // space-wide gap would overflow the contents.
    if (m_grid->minimumSize().width() > contentsRect().width())
        m_grid->setHorizontalSpacing(kSpacingPx);
}

void NetFiguresPanel::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // Each new width may cross the side-by-side threshold.
    arrangeForWidth();
}

void NetFiguresPanel::showHeading(const NetHeading& h) {
    const QString gap = QStringLiteral("   ");
    netControl->setText(h.netControl.name + gap + h.netControl.call);
    manager->setText(h.manager.name + gap + h.manager.call);
    heading->setText(h.alternate ? QStringLiteral("ALT NET CONTROL") : QStringLiteral("NET CONTROL"));
    switch (h.rosterChoice) {
    // Only this case resets both the colour and the text. TodaysPost changes only the colour,
    // leaving the text as it was.
    case NetHeading::RosterChoice::None: // as at start (an opened session may bring it back)
        change->setStyleSheet(QString());
        change->setText(QStringLiteral("CHANGE"));
        break;
    case NetHeading::RosterChoice::TodaysPost:
        change->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
        break;
    case NetHeading::RosterChoice::OtherPost:
        change->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0);"));
        change->setText(QStringLiteral("CHANGED"));
        break;
    }
    // New names change the widths hinted, so the arrangement is chosen again.
    arrangeForWidth();
}

void NetFiguresPanel::showLineCount(int lines) {
    checkInCount->setText(QString::number(lines));
}

void NetFiguresPanel::showShare(const QString& text, const QString& problem) {
    share->setText(text);
    // Read by what it shows; with nothing to show, not by its frame's title ("NET INFO"), which a
    // reader takes for an empty label's name.
    share->setAccessibleName(text.isEmpty() ? QStringLiteral("Net not shared") : QString());
    share->setToolTip(problem);
    // An empty text hides the label. It keeps its grid cell, and its accessible name still reads
    // as not shared.
    share->setVisible(!text.isEmpty());
}

void NetFiguresPanel::showTraffic(int traffic) {
    trafficCount->setText(QString::number(traffic));
}

} // namespace corvalen::app

#include "moc_net_figures_panel.cpp"
