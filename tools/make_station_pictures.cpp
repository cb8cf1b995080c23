// Writes the sample distribution's station pictures (QSL-card-like JPEGs drawn here, so the project
// ships pictures of its own making) and the picture date file that travels with them. Every file gets
// the picture date (noon, local time) as its modification time, so the bundle made from them is the
// same from one build to the next.
//
//   make_station_pictures FOLDER M/D/YYYY CALL NAME TOWN [CALL NAME TOWN ...]
#include <cstdio>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;

struct Station {
    QString call;
    QString name;
    QString town;
};

// Draws a mast 110 px tall from base to tip, with legs from 30 px either side of base up to the
// tip. Four rungs sit 22 px apart and narrow toward the top: half-width is 30·(1 − rung/5), so
// rung 1 reaches 24 px each side and rung 4 reaches 6 px. Three red arcs of radius 12, 24 and 36
// are centred on the tip. Their angles are in sixteenths of a degree, so each arc starts at 30°
// and spans 120°, fanning upward.
void drawAntenna(QPainter& painter, const QPointF& base) {
    painter.setPen(QPen(QColor(40, 40, 40), 3));
    const QPointF top = base - QPointF(0, 110);
    painter.drawLine(base, top);
    painter.drawLine(base + QPointF(-30, 0), top);
    painter.drawLine(base + QPointF(30, 0), top);
    for (int rung = 1; rung < 5; ++rung) {
        const double y = base.y() - rung * 22.0;
        const double half = 30.0 * (1.0 - rung / 5.0);
        painter.drawLine(QPointF(base.x() - half, y), QPointF(base.x() + half, y));
    }
    painter.setPen(QPen(QColor(200, 40, 40), 2));
    for (int wave = 1; wave <= 3; ++wave) {
        const double r = 12.0 * wave;
        painter.drawArc(QRectF(top.x() - r, top.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
}

// Paints in layers, each over the last: sky gradient, hills, antenna, frame, then text. Reordering
// them would hide earlier layers.
QImage card(const Station& station) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(120, 170, 220));
    sky.setColorAt(0.7, QColor(235, 225, 190));
    sky.setColorAt(1.0, QColor(90, 130, 70));
    painter.fillRect(image.rect(), sky);

    QPainterPath hills;
    hills.moveTo(0, 230);
    hills.cubicTo(120, 180, 260, 260, kWidth, 205);
    hills.lineTo(kWidth, kHeight);
    hills.lineTo(0, kHeight);
    painter.fillPath(hills, QColor(70, 110, 60));
    drawAntenna(painter, QPointF(400, 235));

    painter.setPen(QPen(QColor(30, 30, 80), 6));
    // The 6 px pen straddles the rectangle's edge, so the rectangle is pulled in from the image
    // border to keep the whole frame line visible.
    painter.drawRect(image.rect().adjusted(3, 3, -4, -4));

    QFont callFont(QStringLiteral("DejaVu Sans"));
    callFont.setBold(true);
    // As large as fits left of the antenna, whatever the call's length.
    for (int size = 88; size > 40; size -= 4) {
        // Sizes tried are 88, 84, … 44. If no size fits within 330 px, the loop still ends with 44
        // set. The 330 px limit leaves slack inside the 360 px text box.
        callFont.setPixelSize(size);
        if (QFontMetrics(callFont).horizontalAdvance(station.call) <= 330)
            break;
    }
    painter.setFont(callFont);
    painter.setPen(QColor(20, 20, 60));
    painter.drawText(QRect(24, 20, 360, 110), Qt::AlignLeft | Qt::AlignVCenter, station.call);

    QFont textFont(QStringLiteral("DejaVu Sans"));
    textFont.setPixelSize(24);
    painter.setFont(textFont);
    painter.drawText(QRect(28, 130, 360, 32), Qt::AlignLeft, station.name);
    painter.drawText(QRect(28, 162, 360, 32), Qt::AlignLeft, station.town);
    textFont.setPixelSize(16);
    textFont.setBold(true);
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    painter.drawText(QRect(28, 260, 360, 24), Qt::AlignLeft, QStringLiteral("CORVALEN SECTION NET"));
    return image;
}

// Opening for ReadWrite does not truncate, so the JPEG just saved keeps its content; only its
// modification time changes.
bool stamp(const QString& file, const QDateTime& time) {
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// Writes the date text exactly as given on the command line, ended by CRLF. It returns true only
// if every byte was written and the flush succeeded.
bool writeDateFile(const QString& file, const QString& date) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = date.toLatin1() + "\r\n";
    return f.write(line) == line.size() && f.flush();
}

// Returns 1 so that main can hand it straight back as the exit status.
int fail(const QString& what) {
    std::fprintf(stderr, "make_station_pictures: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts for QPainter
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Checks for the folder and the date, followed by whole CALL NAME TOWN triples. For example, 8
    // arguments pass because 8 − 2 = 6 is two triples, while 7 arguments fail.
    if (args.size() < 5 || (args.size() - 2) % 3 != 0)
        return fail(QStringLiteral("usage: make_station_pictures FOLDER M/D/YYYY CALL NAME TOWN ..."));
    const QDir folder(args[0]);
    const QString dateText = args[1].trimmed();
    const QDate date = QDate::fromString(dateText, QStringLiteral("M/d/yyyy"));
    if (!date.isValid())
        return fail(QStringLiteral("%1 is not a date (M/D/YYYY)").arg(dateText));
    if (!folder.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot make %1").arg(folder.path()));
    // The time is built from a date and a time only, so it is local time, and noon is used for
    // every file.
    const QDateTime time(date, QTime(12, 0));

    // Each triple yields one picture named after its call. The first failure ends the run, and
    // pictures already written stay in the folder.
    for (int i = 2; i < args.size(); i += 3) {
        const Station station{args[i], args[i + 1], args[i + 2]};
        const QString file = folder.filePath(station.call + QStringLiteral(".jpg"));
        if (!card(station).save(file, "JPEG", 85) || !stamp(file, time))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    // The date file is written after all pictures and is stamped with the same time.
    const QString dateFile = folder.filePath(QStringLiteral("PixDate.txt"));
    if (!writeDateFile(dateFile, dateText) || !stamp(dateFile, time))
        return fail(QStringLiteral("cannot write %1").arg(dateFile));
    return 0;
}
