#include "splash_window.h"

#include "app/program_values.h"
#include "app/startup/splash_texts.h"
#include "common/window_role.h"
#include "splash_artwork.h"

#include <algorithm>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace corvalen::app {

namespace {

constexpr QSize kWindowPx(1000, 520);
constexpr int kLogoPx = 150;

const QColor kNavy(18, 40, 96);
const QColor kDeepRed(150, 20, 30);

// The Easter labels keep the classic window's places and sizes, in twips.
constexpr int kGreetingLeftTwips = 360;
constexpr int kGreetingWidthTwips = 13815;
constexpr int kEasterHeightTwips = 1695;
constexpr int kRisenLeftTwips = 11260;
constexpr int kRisenWidthTwips = 3500;

QFont sized(int points, bool bold, const QString& family = QString()) {
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect place, const QFont& font,
              const QColor& colour = kNavy) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

QLabel* picture(QWidget* parent, const char* name, const char* purpose, const QImage& image, QPoint at) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(QLatin1String(purpose));
    l->setPixmap(QPixmap::fromImage(image));
    l->setGeometry(QRect(at, image.size()));
    return l;
}

// Sizes the two labels to their texts and centres them as one line in their parent.
void placeSideBySide(QLabel* first, QLabel* second) {
    constexpr int kGap = 24;
    const int firstWidth = first->fontMetrics().horizontalAdvance(first->text()) + 8;
    const int secondWidth = second->fontMetrics().horizontalAdvance(second->text()) + 8;
    const int left = (first->parentWidget()->width() - firstWidth - kGap - secondWidth) / 2;
    first->setGeometry(left, first->y(), firstWidth, first->height());
    second->setGeometry(left + firstWidth + kGap, second->y(), secondWidth, second->height());
}

QRect twips(int left, int top, int width, int height) {
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height)};
}

} // namespace

SplashWindow::SplashWindow(QSize screenPx, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmsplash"));
    common::announceAsWindow();
    setWindowTitle(QStringLiteral("CORVALEN SECTION NET"));
    setFixedSize(kWindowPx);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(236, 241, 250));
    setPalette(p);
    setAutoFillBackground(true);
    buildTexts(screenPx);
    buildEasterLabels(screenPx);
    buildTimers();
    move(std::max(0, (screenPx.width() - width()) / 2), std::max(0, (screenPx.height() - height()) / 2));
}

void SplashWindow::buildTexts(QSize screenPx) {
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("fraSplash"));
    m_frame->setAccessibleDescription(QStringLiteral("Saying"));
    m_frame->setGeometry(8, 4, kWindowPx.width() - 16, kWindowPx.height() - 12);
    m_frame->setFont(sized(splashFontSizes(screenPx).saying, false));
    m_frame->setAlignment(Qt::AlignHCenter);

    QWidget* f = m_frame;
    const int inner = m_frame->width();
    picture(f, "WinLogo", "Radio tower", radioTowerPicture(kLogoPx), {20, 50});
    picture(f, "QtxLogo", "Globe", globePicture(kLogoPx), {inner - 20 - kLogoPx, 50});
    const int textLeft = 190;
    const int textWidth = inner - 2 * textLeft;
    label(f, "Label2", QStringLiteral("CORVALEN   NET "), {textLeft, 48, textWidth, 62}, sized(36, true));
    label(f, "Label5", QStringLiteral(" VERSION 5"), {textLeft, 110, textWidth, 36}, sized(20, true));
    label(f, "lblBuild", QStringLiteral("BUILD ") + QLatin1String(kProgramVersion),
          {textLeft, 146, textWidth, 24}, sized(11, false));
    // The block's lines are kept with the classic CR LF; a label breaks its lines at LF alone.
    label(f, "Label3", programTitleBlock().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
          {textLeft, 174, textWidth, 66}, sized(10, false));

    // Today's net control on one line, name and call either side of the middle, in the band where
    // the Easter greeting is written.
    const int wideLeft = 100;
    const int wideWidth = inner - 2 * wideLeft;
    const int middle = inner / 2; // until present() centres the pair by their widths
    label(f, "Label6", QStringLiteral("TODAY'S NET CONTROL IS"), {wideLeft, 252, wideWidth, 32},
          sized(16, true));
    m_netControlName =
        label(f, "lblNetCtlName", QString(), {wideLeft, 288, middle - 12 - wideLeft, 54}, sized(28, true));
    m_netControlName->setAccessibleDescription(QStringLiteral("Today's net control name"));
    m_netControlCall =
        label(f, "lblNetCtlCall", QString(), {middle + 12, 288, middle - 12 - wideLeft, 54}, sized(28, true));
    m_netControlCall->setAccessibleDescription(QStringLiteral("Today's net control call"));
    m_goodMorning = label(f, "lblGM", QStringLiteral("GOOD MORNING"), {wideLeft, 380, wideWidth, 40},
                          sized(22, true), kDeepRed);
    m_goodMorning->hide();
    m_userName = label(f, "lblName", QString(), {wideLeft, 422, wideWidth, 44}, sized(22, true), kDeepRed);
    m_userName->setAccessibleDescription(QStringLiteral("Your name"));
    m_userName->hide();
}

void SplashWindow::buildEasterLabels(QSize screenPx) {
    // "Algerian" where it is installed; elsewhere a narrow face, so the greeting and its trailing
    // blanks fit the label at the classic sizes and "RISEN" lands clear of it.
    QFont easter = sized(splashFontSizes(screenPx).easter, false);
    easter.setFamilies({QStringLiteral("Algerian"), QStringLiteral("Liberation Sans Narrow"),
                        QStringLiteral("Arial Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    const QColor purple(96, 30, 130);
    m_greeting = label(
        this, "Label4", QString(),
        twips(kGreetingLeftTwips, EasterRise::kRisenStopTopTwips, kGreetingWidthTwips, kEasterHeightTwips),
        easter, purple);
    m_greeting->setAccessibleDescription(QStringLiteral("Easter greeting"));
    // Once the greeting starts, the label is a banner across the splash rather than letters over
    // the net control's name; until then it shows nothing at all.
    QPalette banner = m_greeting->palette();
    banner.setColor(QPalette::Window, QColor(250, 238, 200));
    m_greeting->setPalette(banner);
    m_greeting->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_risen = label(this, "Label8", QStringLiteral("RISEN"),
                    twips(kRisenLeftTwips, m_rise.risenTopTwips(), kRisenWidthTwips, kEasterHeightTwips),
                    easter, purple);
    m_risen->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Over the frame, so the greeting is written across the splash; "RISEN" waits below its edge.
    m_greeting->raise();
    m_risen->raise();
}

void SplashWindow::buildTimers() {
    auto timer = [this](const char* name, int ms, void (SplashWindow::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    m_handOver = new QTimer(this);
    m_handOver->setObjectName(QStringLiteral("Timer1"));
    m_handOver->setInterval(kHandOverMs);
    m_handOver->setSingleShot(true);
    connect(m_handOver, &QTimer::timeout, this, [this] {
        m_handOverAsked = true;
        emit handOver();
    });
    m_rising = timer("Timer3", kRiseMs, &SplashWindow::riseOneStep);
    m_pause = timer("Timer4", kEasterPauseMs, &SplashWindow::endEasterPause);
    m_typing = timer("Timer5", kTypingMs, &SplashWindow::typeNextLetter);
}

void SplashWindow::present(const StartupOutcome& outcome) {
    m_userName->setText(outcome.userName);
    m_userName->setVisible(!outcome.userName.isEmpty());
    m_goodMorning->setVisible(outcome.goodMorning);
    m_netControlName->setText(outcome.netControlName);
    m_netControlCall->setText(outcome.netControlCall);
    placeSideBySide(m_netControlName, m_netControlCall);
    m_frame->setTitle(saying(outcome.sayingNumber));
    if (outcome.easter)
        m_typing->start();
    else
        m_handOver->start();
}

void SplashWindow::typeNextLetter() {
    if (m_rise.phase() != EasterRise::Phase::Typing)
        return;
    m_rise.typeNextLetter();
    m_greeting->setAutoFillBackground(true);
    m_greeting->setText(m_rise.caption());
    if (m_rise.phase() != EasterRise::Phase::Typing) {
        m_typing->stop();
        m_rising->start();
    }
}

void SplashWindow::riseOneStep() {
    if (m_rise.phase() != EasterRise::Phase::Rising)
        return;
    m_rise.riseOneStep();
    m_risen->move(m_risen->x(), pixelsFromTwips(m_rise.risenTopTwips()));
    if (m_rise.phase() != EasterRise::Phase::Rising) {
        m_rising->stop();
        m_pause->start();
    }
}

void SplashWindow::endEasterPause() {
    if (m_rise.phase() != EasterRise::Phase::Holding)
        return;
    m_rise.endPause();
    m_pause->stop();
    m_greeting->hide();
    m_risen->hide();
    m_handOver->start();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (m_handOverAsked) { // the main window is on its way: the key is its
        emit keyForTheCallBox(*event);
        return;
    }
    const QString text = event->text();
    const bool startsACall =
        text.size() == 1 && text.at(0).isLetterOrNumber() && text.at(0).unicode() < 0x80 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!startsACall) {
        endWaitEarly();
        return;
    }
    // The operator is logging already: the greeting, if it still runs, is not waited for either.
    m_typing->stop();
    m_rising->stop();
    m_pause->stop();
    askHandOver();
    emit keyForTheCallBox(*event);
}

// The splash's labels and frame take no clicks of their own, so a click anywhere on it ends here.
void SplashWindow::mousePressEvent(QMouseEvent* event) {
    endWaitEarly();
    event->accept();
}

// Only the hand-over's own wait is cut short: before it starts (the Easter greeting still running)
// and after it ended, a key or a click does nothing. The hand-over goes out from the event loop,
// as the timer's would, not from inside the input event.
void SplashWindow::endWaitEarly() {
    if (m_handOver->isActive())
        askHandOver();
}

void SplashWindow::askHandOver() {
    if (m_handOverAsked)
        return;
    m_handOver->stop();
    m_handOverAsked = true;
    QMetaObject::invokeMethod(this, &SplashWindow::handOver, Qt::QueuedConnection);
}

} // namespace corvalen::app

#include "moc_splash_window.cpp"
