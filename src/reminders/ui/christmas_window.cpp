#include "christmas_window.h"

#include "artwork.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvalen::reminders {

ChristmasWindow::ChristmasWindow(const ChristmasPlan& plan, const QString& dataFolder, QSize screenPx,
                                 QWidget* parent)
    : QDialog(parent), m_animation(new QTimer(this)) {
    setObjectName(QStringLiteral("frmXmas"));
    setWindowTitle(QStringLiteral("MERRY CHRISTMAS FROM ALL OF US AT BRENLOW SOFTWARE"));
    setModal(true);
    for (int i = 0; i < 3; ++i) {
        // A picture that is missing or not an image is replaced by the drawn frame, so the window
        // never shows an empty space.
        QPixmap own(dataFolder + QStringLiteral("Xmas-%1.gif").arg(i));
        m_frames[static_cast<std::size_t>(i)] = own.isNull() ? QPixmap::fromImage(christmasFrame(i)) : own;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAccessibleName(QStringLiteral("Christmas picture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedSize(m_frames[0].size());
    layout->addWidget(m_picture);

    m_animation->setObjectName(QStringLiteral("TimeXmas"));
    m_animation->setInterval(200);
    connect(m_animation, &QTimer::timeout, this, &ChristmasWindow::nextFrame);
    m_animation->start();
    nextFrame(); // the first frame at once, not after a blank fifth of a second

    // One timer per song, as long as its song; the one of this start's song closes the window.
    auto* homeSong = new QTimer(this);
    homeSong->setObjectName(QStringLiteral("Timer1"));
    auto* otherSong = new QTimer(this);
    otherSong->setObjectName(QStringLiteral("Timer2"));
    for (QTimer* t : {homeSong, otherSong}) {
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &QDialog::accept);
    }
    QTimer* closing = plan.song == QLatin1String(kHomeSong) ? homeSong : otherSong;
    closing->start(plan.openMs);

    adjustSize();
    move(std::max(0, (screenPx.width() - width()) / 2), std::max(0, (screenPx.height() - height()) / 2));
}

void ChristmasWindow::nextFrame() {
    m_picture->setPixmap(m_frames[static_cast<std::size_t>(m_next)]);
    m_shown = m_next;
    m_next = (m_next + 1) % 3;
}

platform::Result showChristmasWindowIfDue(const ChristmasServices& services, QWidget* parent) {
    const ChristmasStart start = startChristmas(services.settings, services.today);
    if (!start.plan.due)
        return start.stored;
    services.sound.play(services.dataFolder + start.plan.song);
    ChristmasWindow window(start.plan, services.dataFolder, services.screenPx, parent);
    window.exec();
    return start.stored;
}

} // namespace corvalen::reminders

#include "moc_christmas_window.cpp"
