#include "checkin_controller.h"

#include "top_anchored_list.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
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
    : QObject(parent), m_w(widgets), m_s(services), m_timer2(this) {
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    connect(&m_timer2, &QTimer::timeout, this, &CheckInController::timer2_Timer);

    m_w.TxtChkin->installEventFilter(this);
    m_w.lblTraffic->installEventFilter(this);
    m_w.Image1->installEventFilter(this);
    connect(m_w.lst1, &QListWidget::itemClicked, this, &CheckInController::lst1_Click);
    connect(m_w.lstSG, &QListWidget::itemClicked, this, &CheckInController::lstSG_Click);
    connect(m_w.cmdHide, &QPushButton::clicked, this, &CheckInController::cmdHide_Click);
}

bool CheckInController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_w.TxtChkin && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtChkin_KeyDown();
            return true; // Enter never reaches the box, so nothing beeps
        }
    } else if (watched == m_w.lblTraffic && event->type() == QEvent::MouseButtonPress) {
        lblTraffic_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    } else if (watched == m_w.Image1 && event->type() == QEvent::MouseButtonPress) {
        m_w.Image1->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CheckInController::setStatus(const QString& text) {
    m_w.lblStatus->setText(text);
}

void CheckInController::showStatusUnlessBlinking() {
    if (!(m_w.Timer1 && m_w.Timer1->isActive()))
        m_w.lblStatus->show();
}

void CheckInController::checkTimer1Status() {
    if (m_w.Timer1 && m_w.Timer1->isActive())
        m_w.lblStatus->hide();
    else
        m_w.lblStatus->show();
}

QString CheckInController::todayNetControlCall() const {
    return m_w.lblNetCtl->text().right(6).trimmed();
}

void CheckInController::showPicture(const QString& call) {
    QPixmap picture;
    if (!picture.load(m_s.folders.pictureOf(call)))
        return; // no picture for this station: nothing to show
    m_w.Image1->setPixmap(picture.scaled(m_w.Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_w.Image1->show();
}

void CheckInController::txtChkin_KeyDown() {
    if (!m_log.keepStatusOnce)
        setStatus(QString());
    const QString typed = m_w.TxtChkin->text();
    m_w.TxtChkin->setText(typed.toUpper().trimmed());

    const CheckInOutcome out = m_log.checkIn(typed, m_s.table, m_s.file, m_s.clock.today());
    using Kind = CheckInOutcome::Kind;
    switch (out.kind) {
    case Kind::Invalid:
        setStatus(kCrLf + out.call + QStringLiteral("  INVALID CALL"));
        m_w.TxtChkin->clear();
        showStatusUnlessBlinking();
        m_s.sound.play(m_s.folders.dingSound());
        break;
    case Kind::Duplicate:
        m_w.Image1->hide();
        setStatus(kCrLf + QStringLiteral("DUPLICATE"));
        m_s.sound.play(m_s.folders.dingSound());
        m_w.TxtChkin->clear();
        showStatusUnlessBlinking();
        break;
    case Kind::Logged:
        m_w.Image1->hide();
        onLogged(out);
        break;
    case Kind::Unknown:
        m_w.Image1->hide();
        onUnknown(out);
        break;
    }
    m_w.TxtChkin->setFocus();
}

void CheckInController::onLogged(const CheckInOutcome& out) {
    m_w.lst1->addItem(out.line);
    if (m_w.lst1->count() > kVisibleNewestLines)
        m_w.lst1->setTopIndex(m_w.lst1->count() - kVisibleNewestLines);
    m_w.lblChkins->setText(QString::number(m_w.lst1->count()));

    if (out.netControl != NetControlDay::None) {
        checkTimer1Status();
        if (noticeNeedsSmallFont(out.netControl, m_s.screenWidthPx)) {
            QFont f = m_w.lblStatus->font();
            f.setPointSize(kSmallNoticeFontSize);
            m_w.lblStatus->setFont(f);
        }
        setStatus(kCrLf + netControlNotice(out.netControl));
    }
    m_w.TxtChkin->clear();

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

    if (out.call != todayNetControlCall())
        showPicture(out.call);
}

void CheckInController::onUnknown(const CheckInOutcome& out) {
    m_w.TxtChkin->clear();
    setStatus(kCrLf + out.call + QStringLiteral(" NOT FOUND"));
    showStatusUnlessBlinking();
    m_s.sound.play(m_s.folders.tadaSound());
    m_w.lstNF->addItem(out.call);
    for (QListWidget* list : {m_w.lstNF, m_w.lstSG}) {
        QFont f = list->font();
        f.setPointSize(kSearchListFontSize);
        list->setFont(f);
    }
    m_w.lstSG->addItems(out.suggestions);
    if (!checked(m_w.disableWindowFlash))
        startSearchFlash();
}

void CheckInController::lst1_Click(QListWidgetItem* item) {
    m_selectedLine = m_w.lst1->row(item) + 1;
    m_w.Image1->hide();
    const int slot = m_log.slotAtLine(m_selectedLine);
    if (slot > 0)
        showPicture(m_s.table.slot(slot).call);
    m_w.TxtChkin->setFocus();
}

void CheckInController::lstSG_Click(QListWidgetItem* item) {
    if (checked(m_w.disableAutoInsert))
        return;
    m_w.TxtChkin->setText(item->text());
    txtChkin_KeyDown();
    m_w.TxtChkin->setFocus();
}

void CheckInController::cmdHide_Click() {
    m_w.lstNF->clear();
    m_log.autoInsertState = 0;
    m_w.lstSG->clear();
    if (!m_w.lblStatus->text().isEmpty())
        setStatus(QString());
    m_w.TxtChkin->setFocus();
}

void CheckInController::lblTraffic_MouseDown(Qt::MouseButton button) {
    int value = m_w.lblTraffic->text().trimmed().toInt();
    if (button == Qt::RightButton)
        value = std::max(0, value - 1);
    else
        ++value;
    m_w.lblTraffic->setText(QString::number(value));
}

void CheckInController::startSearchFlash() {
    m_timer2.setInterval(kFlashIntervalMs);
    m_timer2.start();
}

void CheckInController::timer2_Timer() {
    m_flashPhase = !m_flashPhase;
    m_w.FraSearch->setVisible(!m_flashPhase);
    if (++m_flashTicks >= kFlashSteps) {
        m_timer2.stop();
        m_flashTicks = 0;
    }
}

} // namespace corvalen::session
