#include "main_panels.h"

#include "panel_text.h"
#include "session/ui/block_caret_style.h"
#include "session/ui/status_line.h"
#include "session/ui/tall_caret.h"
#include "session/ui/top_anchored_list.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::app {

namespace {

constexpr int kNarrowListPx = 24;

} // namespace

void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

CheckInPanel::CheckInPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("Fra1"));
    // The main window places the caption, the box and the status line by the window's layout.
    callCaption = caption("CALL", this, "Label3");
    callBox = named(new QLineEdit(this), "TxtChkin", "CALL");
    callCaption->setBuddy(callBox);
    callBox->setFont(sized(callBox->font(), 28));
    auto* caret = new session::BlockCaretStyle;
    caret->setParent(callBox);
    callBox->setStyle(caret);
    new session::TallCaret(callBox, session::BlockCaretStyle::kCaretWidthPx, kCallCaretHeightPx);

    status = named(new session::StatusLine(this), "lblStatus", "Status");
    status->setFont(sized(status->font(), 18));
    // "ID TIME" takes the status line's place while it blinks: both are given one place, so
    // nothing moves with the blink.
    identification = named(new QLabel(QStringLiteral("ID TIME"), this), "lblIDTime");
    identification->setFont(sized(identification->font(), 24));
    identification->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    identification->setAlignment(Qt::AlignCenter);
}

SearchPanel::SearchPanel(QWidget* parent) : QGroupBox(QStringLiteral("SEARCH RESULTS"), parent) {
    setObjectName(QStringLiteral("FraSearch"));
    keepPlaceWhenHidden(this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 4, 2, 4);
    grid->setSpacing(2);
    unknownCaption = caption("UNKNOWN", this, "LblNF1");
    suggestionsCaption = caption("SUGGEST", this, "lblSG");
    grid->addWidget(unknownCaption, 0, 0);
    grid->addWidget(suggestionsCaption, 0, 1);
    unknown = named(new QListWidget(this), "lstNF", "Unknown calls");
    suggestions = named(new QListWidget(this), "lstSG", "Suggested calls");
    // A narrow window gives the lists their captions' width: their items scroll, the captions stay whole.
    unknown->setMinimumWidth(kNarrowListPx);
    suggestions->setMinimumWidth(kNarrowListPx);
    grid->addWidget(unknown, 1, 0);
    grid->addWidget(suggestions, 1, 1);
    // Reached from the keyboard by Alt+L (Alt+C is the member panel's Cancel) and by Tab after the
    // lists; a click leaves the keyboard where it was.
    clear = named(new QPushButton(QStringLiteral("C&LEAR"), this), "cmdHide");
    clear->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(clear, 2, 0, 1, 2);
}

MembersPanel::MembersPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraMembers"));
    auto* count = new QHBoxLayout(this);
    count->setContentsMargins(0, 0, 0, 0);
    members = named(new QLabel(QStringLiteral("0"), this), "lblMembers", "Total members");
    members->setFont(sized(members->font(), 14));
    count->addWidget(members);
    membersCaption = caption(" TOTAL MEMBERS", this, "Label6");
    count->addWidget(membersCaption);
    count->addStretch(1);

    // The two lists stand in places of their own beside the count, not inside it.
    birthdayFrame = named(new QGroupBox(QStringLiteral("TODAY'S BIRTHDAYS"), parent), "FraBday");
    auto* bdayLayout = new QVBoxLayout(birthdayFrame);
    birthdays = named(new QListWidget(birthdayFrame), "lst2", "Today's birthdays");
    birthdays->setSelectionMode(QAbstractItemView::NoSelection);
    birthdays->setFocusPolicy(Qt::NoFocus);
    bdayLayout->addWidget(birthdays);

    deletedFrame = named(new QGroupBox(QStringLiteral("DELETED STATIONS"), parent), "fraDeletedStations");
    auto* deletedLayout = new QVBoxLayout(deletedFrame);
    purged = named(new QListWidget(deletedFrame), "lstDS", "Deleted stations");
    // A list scrolls: a low place gives it a line or two rather than its caption smaller type.
    for (QListWidget* list : {birthdays, purged})
        list->setMinimumSize(kNarrowListPx, kNarrowListPx);
    deletedLayout->addWidget(purged);
}

void MembersPanel::showMembers(int count) {
    members->setText(QString::number(count));
    // Near the database's end the count turns yellow, then red.
    switch (stations::memberCountColour(count)) {
    case stations::MemberCountColour::Yellow:
        members->setStyleSheet(QStringLiteral("color: yellow;"));
        break;
    case stations::MemberCountColour::Red:
        members->setStyleSheet(QStringLiteral("color: red;"));
        break;
    case stations::MemberCountColour::Unchanged:
        break;
    }
}

StationsPanel::StationsPanel(QWidget* parent) : QGroupBox(QStringLiteral("STATIONS IN THE NET"), parent) {
    setObjectName(QStringLiteral("FraStations"));
    auto* layout = new QVBoxLayout(this);
    list = named(new session::TopAnchoredList(this), "lst1", "Stations in the net");
    list->setFont(sized(list->font(), 13));
    layout->addWidget(list);
}

} // namespace corvalen::app

#include "moc_main_panels.cpp"
