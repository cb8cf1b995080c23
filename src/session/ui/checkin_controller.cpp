#include "checkin_controller.h"

#include "picture_box.h"
#include "status_line.h"
#include "top_anchored_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace corvalen::session {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kSearchListFontSize = 10;
constexpr int kFlashIntervalMs = 125;
constexpr int kFlashSteps = 10;
constexpr int kVisibleNewestLines = 4;

bool checked(const QAction* action) {
    return action && action->isChecked();
}

} // namespace

CheckInController::CheckInController(const CheckInWidgets& widgets, CheckInServices services, QObject* parent)
    : QObject(parent), m_w(widgets), m_s(services), m_flashTimer(this) {
    m_flashTimer.setObjectName(QStringLiteral("Timer2"));
    m_flashTimer.setInterval(kFlashIntervalMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &CheckInController::flashStep);
    m_searchFramePalette = m_w.searchFrame->palette();

    m_w.callBox->installEventFilter(this);
    m_w.trafficCount->installEventFilter(this);
    connect(m_w.stationList, &QListWidget::itemClicked, this, &CheckInController::showPictureOfLine);
    connect(m_w.suggestionList, &QListWidget::itemClicked, this, &CheckInController::checkInSuggestion);
    connect(m_w.clearButton, &QPushButton::clicked, this, &CheckInController::clearSearchResults);
    for (QListWidget* list :
         {static_cast<QListWidget*>(m_w.stationList), m_w.unknownList, m_w.suggestionList})
        sendTypingToCallBox(list);
    m_w.trafficCount->setText(QString::number(m_s.net.traffic()));
}

void CheckInController::sendTypingToCallBox(QListWidget* list) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

bool CheckInController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_w.callBox && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            checkInTypedCall();
            return true; // Enter never reaches the box, so nothing beeps
        }
    } else if (watched == m_w.trafficCount &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // A quick second click arrives as a double click; it is a click all the same.
        countTrafficClick(static_cast<QMouseEvent*>(event)->button());
        return true;
    } else if (type == QEvent::KeyPress && qobject_cast<QListWidget*>(watched)) {
        return redirectKeyToCallBox(event);
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QListWidget*>(watched->parent())) {
        // The second click of a double click gives a list the focus but is no click on its
        // item; the operator's next keys still belong to the call box.
        m_w.callBox->setFocus();
    }
    return QObject::eventFilter(watched, event);
}

bool CheckInController::redirectKeyToCallBox(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false; // a menu's access key or a shortcut, not a letter of a call
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
    const bool editing =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Backspace;
    if (!typing && !editing)
        return false; // arrows and page keys still move through the list
    m_w.callBox->setFocus();
    QCoreApplication::sendEvent(m_w.callBox, event);
    return true;
}

void CheckInController::setStatus(const QString& text) {
    m_w.status->setText(text);
}

bool CheckInController::identificationBlinking() const {
    return m_w.identificationBlink && m_w.identificationBlink->isActive();
}

void CheckInController::showStatusUnlessBlinking() {
    if (!identificationBlinking())
        m_w.status->show();
}

void CheckInController::showOrHideStatusForNotice() {
    m_w.status->setVisible(!identificationBlinking());
}

void CheckInController::showPicture(const QString& call) {
    if (m_w.entryPanel && m_w.entryPanel->isVisible())
        return; // the picture would take the panel's place
    if (!m_w.picture->load(m_s.folders.pictureOf(call)))
        return; // no picture for this station: nothing to show
    m_w.picture->show();
}

void CheckInController::checkInTypedCall() {
    const CheckInOutcome out = m_s.net.checkIn(m_w.callBox->text(), m_s.table, m_s.file, m_s.clock.now());
    // A status written just before (a notice of the start-up load, the entry panel's save) stays.
    const auto report = [&](const QString& text) {
        if (!out.statusKept)
            setStatus(text);
    };
    if (!out.statusKept)
        setStatus(QString());
    m_w.callBox->setText(out.call);

    using Kind = CheckInOutcome::Kind;
    switch (out.kind) {
    case Kind::Invalid:
        report(kCrLf + out.call + QStringLiteral("  INVALID CALL"));
        m_w.callBox->clear();
        showStatusUnlessBlinking();
        m_s.sound.play(m_s.folders.dingSound());
        break;
    case Kind::Duplicate:
        m_w.picture->hide();
        report(kCrLf + QStringLiteral("DUPLICATE"));
        m_s.sound.play(m_s.folders.dingSound());
        m_w.callBox->clear();
        showStatusUnlessBlinking();
        break;
    case Kind::Logged:
        m_w.picture->hide();
        onLogged(out);
        break;
    case Kind::Unknown:
        m_w.picture->hide();
        onUnknown(out);
        break;
    }
    m_w.callBox->setFocus();
}

void CheckInController::startFreshList(const QString& call) {
    m_s.net.restartList();
    m_w.stationList->clear();
    m_w.checkInCount->setText(QString::number(m_s.net.lineCount()));
    m_w.picture->hide();
    if (call.isEmpty())
        return;
    m_w.callBox->setText(call);
    checkInTypedCall();
}

void CheckInController::onLogged(const CheckInOutcome& out) {
    m_w.stationList->addItem(lineText(out.line));
    const int lines = m_s.net.lineCount();
    if (lines > kVisibleNewestLines)
        m_w.stationList->setTopIndex(lines - kVisibleNewestLines);
    m_w.checkInCount->setText(QString::number(lines));

    if (out.netControl != NetControlDay::None && !out.statusKept) {
        showOrHideStatusForNotice();
        if (noticeNeedsSmallFont(out.netControl, m_s.screenWidthPx)) {
            QFont f = m_w.status->font();
            f.setPointSize(kSmallNoticeFontSize);
            m_w.status->setFont(f);
        }
        setStatus(kCrLf + netControlNotice(out.netControl));
    }
    m_w.callBox->clear();

    if (!out.recordWritten) {
        // The station is in the list, but its check-in date is not in the station file: say so
        // now, while the operator can still do something about it.
        setStatus(kCrLf + out.call + QStringLiteral(" LOGGED - DATABASE NOT UPDATED"));
        showStatusUnlessBlinking();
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
    if (!out.statusKept)
        setStatus(kCrLf + out.call + QStringLiteral(" NOT FOUND"));
    showStatusUnlessBlinking();
    m_s.sound.play(m_s.folders.tadaSound());
    m_w.unknownList->addItem(out.call);
    for (QListWidget* list : {m_w.unknownList, m_w.suggestionList}) {
        QFont f = list->font();
        f.setPointSize(kSearchListFontSize);
        list->setFont(f);
    }
    m_w.suggestionList->addItems(out.suggestions);
    if (!checked(m_w.disableWindowFlash))
        startSearchFlash();
}

void CheckInController::showPictureOfLine(QListWidgetItem* item) {
    const int line = m_w.stationList->row(item) + 1;
    m_w.picture->hide();
    const int slot = m_s.net.slotAtLine(line);
    if (slot > 0)
        showPicture(m_s.table.slot(slot).call);
    m_w.callBox->setFocus();
}

void CheckInController::checkInSuggestion(QListWidgetItem* item) {
    if (checked(m_w.disableAutoInsert))
        return;
    // The list shows the net's suggestions in order; the call comes from the net, not the item.
    m_w.callBox->setText(m_s.net.suggestions().value(m_w.suggestionList->row(item)));
    checkInTypedCall();
    m_w.callBox->setFocus();
}

void CheckInController::clearSearchResults() {
    m_s.net.clearSearchResults();
    m_w.unknownList->clear();
    m_w.suggestionList->clear();
    setStatus(QString());
    m_w.callBox->setFocus();
}

void CheckInController::countTrafficClick(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        m_s.net.takeBackTraffic();
    else
        m_s.net.countTraffic();
    m_w.trafficCount->setText(QString::number(m_s.net.traffic()));
}

void CheckInController::startSearchFlash() {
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
    m_w.searchFrame->setAutoFillBackground(highlighted);
    m_w.searchFrame->setPalette(p);
    if (m_flashSteps >= kFlashSteps)
        m_flashTimer.stop();
}

} // namespace corvalen::session
