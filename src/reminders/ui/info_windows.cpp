/*
 * Builds the About and memorial dialogs from shared helpers: bold centred labels, named picture
 * labels, a default OK button, and a step that sizes and centres a dialog. Each constructor lays
 * out its widgets and connects OK to accept(). It calls centre() last, so the size measured
 * includes every widget. The memorial dialog loads two portraits from the given folder, draws a
 * candle for any that will not load, and emits okPressed() before accepting.
 */
#include "info_windows.h"

#include "artwork.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::reminders {

namespace {

// Every text label in both dialogs comes from here, with word wrap on so a long text breaks over
// lines.
QLabel* label(const QString& text, const char* objectName, int points, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* picture(const QPixmap& pixmap, const char* objectName, const char* spokenName, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(objectName));
    l->setAccessibleName(QLatin1String(spokenName));
    l->setPixmap(pixmap);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* okButton(QDialog* dialog) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdExit"));
    ok->setDefault(true);
    ok->setMinimumWidth(120);
    return ok;
}

// adjustSize() must come first, because the move uses the new size. std::max keeps the corner on
// screen: a 900 px wide dialog on an 800 px screen gives (800-900)/2 = -50, which becomes 0.
void centre(QDialog* dialog, QSize screenPx) {
    dialog->adjustSize();
    dialog->move(std::max(0, (screenPx.width() - dialog->width()) / 2),
                 std::max(0, (screenPx.height() - dialog->height()) / 2));
}

// A missing or unreadable file gives the candle at its drawn size. A loaded portrait is fitted
// into 160 by 200 with its shape kept, so 800 by 600 becomes 160 by 120.
QPixmap portrait(const QString& path) {
    QPixmap p(path);
    if (p.isNull())
        return QPixmap::fromImage(candlePicture());
    return p.scaled(160, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

AboutWindow::AboutWindow(const QString& version, QSize screenPx, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("QTX NET - ABOUT"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(picture(QPixmap::fromImage(aboutPicture()), "Image1", "Qtx picture", this), 0,
                      Qt::AlignHCenter);
    layout->addWidget(label(QStringLiteral("QTX NET"), "lblTitle", 20, this));
    layout->addWidget(label(QStringLiteral("CORVALEN SECTION NET CONTROL STATION\nVERSION %1").arg(version),
                            "lblVersion", 11, this));
    layout->addWidget(label(QStringLiteral("BRENLOW SOFTWARE"), "lblAuthors", 10, this));
    QPushButton* ok = okButton(this);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    centre(this, screenPx);
}

MemorialWindow::MemorialWindow(const QString& pictureFolder, QSize screenPx, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmTollan"));
    setWindowTitle(QStringLiteral("IN MEMORIAL"));
    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(24);
    // The title spans both columns of row 0. Portraits sit in row 1 with their captions below them
    // in row 2, the first member in column 0.
    layout->addWidget(label(QStringLiteral("IN MEMORIAL"), "lblTitle", 20, this), 0, 0, 1, 2);
    layout->addWidget(picture(portrait(pictureFolder + QStringLiteral("Memorial-1.jpg")), "Image1",
                              "First member's portrait", this),
                      1, 0);
    layout->addWidget(picture(portrait(pictureFolder + QStringLiteral("Memorial-2.jpg")), "Image2",
                              "Second member's portrait", this),
                      1, 1);
    layout->addWidget(label(QStringLiteral("FOUNDING NET MANAGER\nSILENT KEY"), "lblText", 11, this), 2, 0);
    layout->addWidget(label(QStringLiteral("FIRST NET CONTROL STATION\nSILENT KEY"), "lblText2", 11, this), 2,
                      1);
    QPushButton* ok = okButton(this);
    layout->addWidget(ok, 3, 0, 1, 2, Qt::AlignHCenter);
    // The signal goes out before accept(), so listeners run while the dialog is still open.
    connect(ok, &QPushButton::clicked, this, [this] {
        emit okPressed();
        accept();
    });
    centre(this, screenPx);
}

} // namespace corvalen::reminders

#include "moc_info_windows.cpp"
