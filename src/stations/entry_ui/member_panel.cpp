#include "member_panel.h"

#include "session/ui/block_caret_style.h"
#include "session/ui/tall_caret.h"
#include "stations/callsign.h"
#include "stations/station_edits.h"
#include "stations/station_record.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace corvalen::stations {

namespace {

QLabel* captionLabel(const char* text, const char* objectName, QWidget* parent) {
    auto* l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(objectName));
    QFont f = l->font();
    f.setPointSize(10);
    f.setBold(true);
    l->setFont(f);
    return l;
}

constexpr int kNarrowBoxPx = 24;

// The style gives a button at least 80 pixels; in a narrow window the panel's two buttons share
// less, as much as their captions need.
class NarrowButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize minimumSizeHint() const override {
        constexpr int kPaddingPx = 12;
        return {fontMetrics().horizontalAdvance(text()) + kPaddingPx,
                QPushButton::minimumSizeHint().height()};
    }
};

// A box that takes only the characters of `accepted` (Backspace always works, being no
// character), at most `width` of them: what the station file keeps of it.
QLineEdit* box(const char* objectName, const char* spokenName, const char* accepted, int width,
               QLabel* caption, QStyle* caret, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAccessibleName(QLatin1String(spokenName));
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(accepted)), b));
    b->setMaxLength(width);
    b->setMinimumWidth(kNarrowBoxPx); // a narrow window keeps the captions whole; the box text scrolls
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10.5);
    b->setFont(f);
    b->setStyle(caret);
    caption->setBuddy(b);
    return b;
}

const char* const kCallKeys = "[A-Za-z0-9 ]*";
const char* const kLetterKeys = "[A-Za-z ]*";
const char* const kBirthdayKeys = "[0-9-]*";

// Focus that comes back with the window or a closed menu is no move between boxes.
bool movedBetweenBoxes(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void upperCase(QLineEdit* box) {
    const QString upper = box->text().toUpper();
    if (upper != box->text())
        box->setText(upper);
}

// Letters show in upper case as they are typed, whatever Caps Lock and Shift say; the caret stays
// where the typing left it. Texts the program puts into a box are left to their own rules.
void upperCaseAsTyped(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int caret = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(caret);
    });
}

} // namespace

MemberPanel::MemberPanel(QWidget* parent) : QGroupBox(QStringLiteral("MEMBER INFO"), parent) {
    setObjectName(QStringLiteral("fraAdd"));
    auto* caret = new session::BlockCaretStyle;
    caret->setParent(this);

    modeCaption = captionLabel("", "lblMode", this);
    modeCaption->setAccessibleDescription(QStringLiteral("Mode"));
    modeCaption->setAlignment(Qt::AlignCenter);
    QFont modeFont = modeCaption->font();
    modeFont.setPointSize(12);
    modeCaption->setFont(modeFont);
    callCaption = captionLabel("CALL", "lblCall", this);
    call = box("txtCall", "Call", kCallKeys, kCallWidth, callCaption, caret, this);
    newCallCaption = captionLabel("NEW CALL", "LblNew", this);
    newCall = box("TxtNew", "New call", kCallKeys, kCallWidth, newCallCaption, caret, this);
    // The new call box is shown only while a station takes a new call; there it has the focus.
    new session::TallCaret(newCall, session::BlockCaretStyle::kCaretWidthPx, kNewCallCaretHeightPx);
    nameCaption = captionLabel("NAME", "lblName", this);
    name = box("txtName", "Name", kLetterKeys, kNameWidth, nameCaption, caret, this);
    birthdayCaption = captionLabel("BIRTHDAY", "lblBD", this);
    birthday = box("txtBDay", "Birthday", kBirthdayKeys, kBirthdayWidth, birthdayCaption, caret, this);
    statusCaption = captionLabel("STATUS", "lblstatus1", this);
    status = box("txtStatus", "Status", kLetterKeys, kStatusWidth, statusCaption, caret, this);
    cityCaption = captionLabel("CITY", "lblCS", this);
    city = box("txtCS", "City", kLetterKeys, kCityWidth, cityCaption, caret, this);
    save = new NarrowButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    cancel = new NarrowButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // A click on a button leaves the focus in its box, so leaving a box is always a move to
    // another box; Tab still reaches the buttons.
    save->setFocusPolicy(Qt::TabFocus);
    cancel->setFocusPolicy(Qt::TabFocus);

    auto* grid = new QGridLayout(this);
    // Narrow margins: the panel is a third of the window's width, and the window may be narrow.
    grid->setContentsMargins(2, 4, 2, 4);
    grid->setHorizontalSpacing(2);
    grid->addWidget(modeCaption, 0, 0, 1, 4);
    grid->addWidget(callCaption, 1, 0);
    grid->addWidget(call, 1, 1);
    grid->addWidget(newCallCaption, 1, 2);
    grid->addWidget(newCall, 1, 3);
    grid->addWidget(nameCaption, 2, 0);
    grid->addWidget(name, 2, 1, 1, 3);
    grid->addWidget(birthdayCaption, 3, 0);
    grid->addWidget(birthday, 3, 1);
    grid->addWidget(statusCaption, 4, 0);
    grid->addWidget(status, 4, 1, 1, 3);
    grid->addWidget(cityCaption, 5, 0);
    grid->addWidget(city, 5, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 0, 1, 4);
    grid->setRowStretch(7, 1); // the boxes stay together at the top when the frame is tall
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    for (QLineEdit* b : {call, newCall, name, birthday, status, city}) {
        b->installEventFilter(this);
        upperCaseAsTyped(b);
    }
    showNewCall(false);
}

void MemberPanel::showDetails(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{nameCaption, name, birthdayCaption, birthday,
                                                      statusCaption, status, cityCaption, city})
        w->setVisible(shown);
}

void MemberPanel::showNewCall(bool shown) {
    newCallCaption->setVisible(shown);
    newCall->setVisible(shown);
}

void MemberPanel::upperCaseBoxes() {
    for (QLineEdit* b : {call, newCall, name, birthday, status, city})
        upperCase(b);
}

bool MemberPanel::checkBirthday() {
    const QString text = birthday->text();
    if (birthdayAccepted(text))
        return true;
    birthday->clear();
    emit birthdayRefused(text);
    return false;
}

void MemberPanel::mousePressEvent(QMouseEvent* event) {
    QGroupBox::mousePressEvent(event);
    emit frameClicked();
}

bool MemberPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b || !m_rulesActive)
        return QGroupBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (movedBetweenBoxes(event))
            gainedFocus(b, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (movedBetweenBoxes(event))
            lostFocus(b);
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (b == newCall && key->key() != Qt::Key_Backspace)
            cancel->setEnabled(true);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterPressed(b);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

void MemberPanel::gainedFocus(QLineEdit* b, Qt::FocusReason reason) {
    // A box that holds one word is typed afresh: its text is selected, so typing replaces it and
    // leaving keeps it. The birthday and the city are corrected in place.
    if (b == call || b == newCall || b == name || b == status) {
        if (reason != Qt::MouseFocusReason) {
            b->selectAll();
        } else {
            // The click that gave the focus puts the caret where it lands once the box has the
            // focus: the selection is made after it.
            QMetaObject::invokeMethod(
                b,
                [b] {
                    if (b->hasFocus())
                        b->selectAll();
                },
                Qt::QueuedConnection);
        }
    }
    if (b == name)
        cancel->setEnabled(true);
}

void MemberPanel::lostFocus(QLineEdit* b) {
    upperCase(b);
    // The call box is typed only for a new station: both boxes hold a call a station is to take.
    if (b == call && !validateNewCall(call->text()))
        refuseCall(call);
    else if (b == newCall && !newCall->text().isEmpty() && !validateNewCall(newCall->text()))
        refuseCall(newCall);
    else if (b == birthday)
        checkBirthday();
}

void MemberPanel::refuseCall(QLineEdit* b) {
    const QString text = b->text();
    b->clear();
    emit callRefused(text);
    // Back to the box that was refused: the operator types the call again where it belongs.
    QMetaObject::invokeMethod(
        b, [b] { b->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void MemberPanel::enterPressed(QLineEdit* b) {
    if (b == call) {
        upperCase(b);
        (newCall->isVisible() ? newCall : name)->setFocus(Qt::TabFocusReason);
    } else if (b == name) {
        upperCase(b);
        birthday->setFocus(Qt::TabFocusReason);
    } else if (b == birthday) {
        if (checkBirthday())
            status->setFocus(Qt::TabFocusReason);
    } else if (b == status) {
        if (city->isVisible())
            city->setFocus(Qt::TabFocusReason);
    } else {
        upperCase(b); // the new call and the city keep the focus
    }
}

} // namespace corvalen::stations

#include "moc_member_panel.cpp"
