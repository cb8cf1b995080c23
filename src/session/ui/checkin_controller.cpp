#include "checkin_controller.h"

#include "picture_box.h"
#include "platform/text_codec.h"
#include "stations/callsign.h"
#include "status_line.h"
#include "status_presenter.h"
#include "top_anchored_list.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>

namespace corvalen::session {

using platform::kCrLf;

namespace {

constexpr int kSearchListFontSize = 10;
constexpr int kFlashIntervalMs = 125;
constexpr int kFlashSteps = 10;

// The call box takes no text longer than a call can be (the blanks around it do not count, being
// trimmed at Enter): calls whose Enter went missing cannot pile up into one, and the key that would
// have made the text too long is refused with the sound of refused input.
class CallLengthValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override {
        return text.trimmed().size() > stations::kMaxCallLength ? Invalid : Acceptable;
    }
};

// Return and Keypad Enter end a call, and so does a line feed: the Linefeed key (what a typed
// "\n" sends) and Ctrl+J (what barcode readers and keyers end a line with).
bool endsTheCall(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    if (key->key() == Qt::Key_J && (key->modifiers() & Qt::ControlModifier))
        return true;
    return key->text() == QStringLiteral("\n");
}

} // namespace

CheckInController::CheckInController(const CheckInWidgets& widgets, CheckInServices services, QObject* parent)
    : QObject(parent), m_w(widgets), m_s(services), m_flashTimer(this) {
    m_flashTimer.setObjectName(QStringLiteral("Timer2"));
    m_flashTimer.setInterval(kFlashIntervalMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &CheckInController::flashStep);
    m_searchFramePalette = m_w.searchFrame->palette();

    m_w.callBox->installEventFilter(this);
    m_w.callBox->setValidator(new CallLengthValidator(m_w.callBox));
    connect(m_w.callBox, &QLineEdit::inputRejected, this,
            [this] { m_s.sound.play(m_s.folders.dingSound()); });
    m_w.trafficCount->installEventFilter(this);
    connect(m_w.stationList, &QAbstractItemView::clicked, this, &CheckInController::showPictureOfLine);
    connect(m_w.suggestionList, &QListWidget::itemClicked, this, &CheckInController::checkInSuggestion);
    connect(m_w.clearButton, &QPushButton::clicked, this, &CheckInController::clearSearchResults);
    for (QWidget* list : {static_cast<QWidget*>(m_w.stationList), static_cast<QWidget*>(m_w.unknownList),
                          static_cast<QWidget*>(m_w.suggestionList), static_cast<QWidget*>(m_w.clearButton)})
        sendTypingToCallBox(list);

    // The traffic count from the keyboard: F8 one more message, F7 one less, anywhere in the
    // window (Keypad + and - do the same from the call box and the lists, see eventFilter).
    auto* moreTraffic = new QShortcut(QKeySequence(Qt::Key_F8), m_w.callBox->window());
    moreTraffic->setObjectName(QStringLiteral("keyTrafficUp"));
    connect(moreTraffic, &QShortcut::activated, this, [this] { m_s.net.countTraffic(); });
    auto* lessTraffic = new QShortcut(QKeySequence(Qt::Key_F7), m_w.callBox->window());
    lessTraffic->setObjectName(QStringLiteral("keyTrafficDown"));
    connect(lessTraffic, &QShortcut::activated, this, [this] { m_s.net.takeBackTraffic(); });
}

bool CheckInController::countTrafficKey(const QKeyEvent* key) {
    if (!(key->modifiers() & Qt::KeypadModifier))
        return false; // the main row's "+" and "-" are typed as they are
    if (key->key() == Qt::Key_Plus)
        m_s.net.countTraffic();
    else if (key->key() == Qt::Key_Minus)
        m_s.net.takeBackTraffic();
    else
        return false;
    return true;
}

bool CheckInController::actOnEnterInSearchList(QObject* watched, const QKeyEvent* key) {
    if (!endsTheCall(key))
        return false;
    for (QListWidget* list : {m_w.suggestionList, m_w.unknownList}) {
        if (watched != list)
            continue;
        // Enter on the chosen line does what a click on it does.
        if (QListWidgetItem* item = list->currentItem())
            emit list->itemClicked(item);
        return true;
    }
    return false;
}

void CheckInController::sendTypingToCallBox(QWidget* control, std::function<bool()> whileTrue) {
    m_sendsTyping.insert(control, std::move(whileTrue));
    control->installEventFilter(this);
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        view->viewport()->installEventFilter(this);
}

bool CheckInController::sendsTypingNow(QObject* watched) const {
    const auto it = m_sendsTyping.constFind(watched);
    return it != m_sendsTyping.cend() && (!*it || (*it)());
}

bool CheckInController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && m_sendsTyping.contains(watched) && !sendsTypingNow(watched))
        return QObject::eventFilter(watched, event); // the operator is editing it: its keys are its own
    if (type == QEvent::KeyPress && countTrafficKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (type == QEvent::KeyPress && actOnEnterInSearchList(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_w.callBox && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (endsTheCall(key)) {
            checkIn(m_w.callBox->text());
            return true; // Enter never reaches the box, so nothing beeps
        }
        // An access key that no control of the window answered (Alt+C with the member panel
        // closed) is not a letter of the call.
        if ((key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !key->text().isEmpty())
            return true;
    } else if (watched == m_w.trafficCount &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // A quick second click arrives as a double click; it is a click all the same.
        countTrafficClick(static_cast<QMouseEvent*>(event)->button());
        return true;
    } else if (type == QEvent::KeyPress && m_sendsTyping.contains(watched)) {
        return redirectKeyToCallBox(watched, event);
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QAbstractItemView*>(watched->parent())) {
        // The second click of a double click gives a list the focus but is no click on its
        // item; the operator's next keys still belong to the call box.
        m_w.callBox->setFocus();
    }
    return QObject::eventFilter(watched, event);
}

bool CheckInController::redirectKeyToCallBox(QObject* watched, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool editing = endsTheCall(key) || key->key() == Qt::Key_Backspace;
    if (!editing && (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false; // a menu's access key or a shortcut, not a letter of a call
    if (key->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(watched))
        return false; // the key that presses a button
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (!typing && !editing)
        return false; // arrows and page keys still move through the list
    m_w.callBox->setFocus();
    QCoreApplication::sendEvent(m_w.callBox, event);
    return true;
}

void CheckInController::showPicture(const QString& call) {
    if (m_w.entryPanelOpen && m_w.entryPanelOpen())
        return; // the picture would take the panel's place
    if (!m_w.picture->load(m_s.folders.pictureOf(call)))
        return; // no picture for this station: nothing to show
    m_w.picture->show();
}

void CheckInController::checkIn(const QString& call) {
    showOutcome(m_s.checkIn(call));
}

void CheckInController::showOutcome(const CheckInOutcome& out) {
    using Kind = CheckInOutcome::Kind;
    // A status written just before (a notice of the start-up load, the entry panel's save) is not
    // cleared by this check-in; the check-in's own refusals are shown all the same. A refused call
    // leaves that keep for the next check-in.
    const bool kept = out.kind == Kind::Invalid ? m_s.status.keepsStatus() : m_s.status.checkInKeepsStatus();
    const auto report = [&](const QString& text) { m_s.status.say(text); };
    if (!kept)
        m_s.status.setText(QString());
    m_w.callBox->setText(out.call);

    switch (out.kind) {
    case Kind::Invalid:
        report(kCrLf + out.call + QStringLiteral("  INVALID CALL"));
        m_w.callBox->clear();
        m_s.sound.play(m_s.folders.dingSound());
        break;
    case Kind::Duplicate:
        m_w.picture->hide();
        report(kCrLf + QStringLiteral("DUPLICATE"));
        m_s.sound.play(m_s.folders.dingSound());
        m_w.callBox->clear();
        break;
    case Kind::Logged:
        m_w.picture->hide();
        onLogged(out, kept);
        break;
    case Kind::Unknown:
        m_w.picture->hide();
        onUnknown(out);
        break;
    }
    m_w.callBox->setFocus();
}

void CheckInController::onLogged(const CheckInOutcome& out, bool statusKept) {
    if (out.netControl != NetControlDay::None && !statusKept) {
        if (noticeNeedsSmallFont(out.netControl, m_s.screenWidthPx)) {
            StatusLine* line = m_s.status.line();
            QFont f = line->font();
            f.setPointSize(kSmallNoticeFontSize);
            line->setFont(f);
        }
        m_s.status.say(kCrLf + netControlNotice(out.netControl));
    }
    m_w.callBox->clear();

    if (!out.recordWritten) {
        // The station is in the list, but its check-in date is not in the station file: say so
        // now, while the operator can still do something about it.
        m_s.status.say(kCrLf + out.call + QStringLiteral(" LOGGED - DATABASE NOT UPDATED"));
        m_s.prompts.ask(
            {QStringLiteral("DATABASE WRITE FAILED"),
             QStringLiteral("THE CHECK IN OF %1 COULD NOT BE WRITTEN TO THE STATION DATABASE.\r\n%2")
                 .arg(out.call, out.writeError),
             platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Critical});
    }

    if (out.call != m_s.net.netControl().call.trimmed().toUpper())
        showPicture(out.call);
}

void CheckInController::onUnknown(const CheckInOutcome& out) {
    m_w.callBox->clear();
    m_s.status.say(kCrLf + out.call + QStringLiteral(" NOT FOUND"));
    m_s.sound.play(m_s.folders.tadaSound());
    listUnknownCall(out.call, out.suggestions);
}

void CheckInController::listUnknownCall(const QString& call, const QStringList& suggestions) {
    m_w.unknownList->addItem(call);
    for (QListWidget* list : {m_w.unknownList, m_w.suggestionList}) {
        QFont f = list->font();
        f.setPointSize(kSearchListFontSize);
        list->setFont(f);
    }
    m_w.suggestionList->addItems(suggestions);
    if (!m_s.windowFlashDisabled())
        startSearchFlash();
}

void CheckInController::showPictureOfLine(const QModelIndex& index) {
    const int line = index.row() + 1;
    m_w.picture->hide();
    const int slot = m_s.net.slotAtLine(line);
    if (slot > 0)
        showPicture(m_s.table.slot(slot).call);
    m_w.callBox->setFocus();
}

void CheckInController::checkInSuggestion(QListWidgetItem* item) {
    if (m_s.autoInsertDisabled())
        return;
    // The list shows the net's suggestions in order; the call comes from the net, not the item.
    checkIn(m_s.net.suggestions().value(m_w.suggestionList->row(item)));
}

void CheckInController::clearSearchResults() {
    m_s.net.clearSearchResults();
    m_w.unknownList->clear();
    m_w.suggestionList->clear();
    m_s.status.setText(QString());
    m_w.callBox->setFocus();
}

void CheckInController::countTrafficClick(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        m_s.net.takeBackTraffic();
    else
        m_s.net.countTraffic();
}

void CheckInController::startSearchFlash() {
    // The frame's colours as they are now (the appearance settings may have changed them), unless
    // a flash is still showing its highlight.
    if (!m_flashTimer.isActive()) {
        m_searchFramePalette = m_w.searchFrame->palette();
        m_searchFrameFilled = m_w.searchFrame->autoFillBackground();
    }
    m_flashSteps = 0;
    m_flashTimer.start();
}

void CheckInController::flashStep() {
    // The frame flashes by its colour, not by hiding: nothing moves and its lists stay clickable.
    ++m_flashSteps;
    const bool highlighted = m_flashSteps % 2 == 1 && m_flashSteps < kFlashSteps;
    QPalette p = m_searchFramePalette;
    if (highlighted)
        p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    m_w.searchFrame->setAutoFillBackground(highlighted || m_searchFrameFilled);
    m_w.searchFrame->setPalette(p);
    if (m_flashSteps >= kFlashSteps)
        m_flashTimer.stop();
}

} // namespace corvalen::session

#include "moc_checkin_controller.cpp"
