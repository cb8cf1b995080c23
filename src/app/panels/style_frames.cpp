#include "style_frames.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>

namespace corvalen::app {

namespace {

const QString kStylePictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// Qt writes each number of the key as its bytes in memory order, each byte low nibble first.
template <typename Number> QString keyDigits(Number value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    QString digits;
    digits.reserve(int(2 * sizeof(Number)));
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        digits += QLatin1Char(kDigits[bytes[i] & 0xf]);
        digits += QLatin1Char(kDigits[bytes[i] >> 4]);
    }
    return digits;
}

QImage readPng(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false); // the plugins are not asked
    return reader.read();
}

// The arrow's pictures in their sizes, as the common style names them; empty if one is missing.
QIcon iconOfPictures(const QString& stem, std::initializer_list<const char*> sizes) {
    QIcon icon;
    for (const char* size : sizes) {
        const QImage picture = readPng(kStylePictures + stem + QLatin1String(size) + QStringLiteral(".png"));
        if (picture.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace

QString pixmapCacheKeyOfFile(const QString& file) {
    const QFileInfo info(file);
    constexpr unsigned kRasterPixmap = 0;
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           keyDigits(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
           keyDigits(static_cast<quint64>(info.size())) + keyDigits(kRasterPixmap);
}

bool readGroupBoxFrameAhead(const QString& styleName) {
    if (styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return false;
    const QString file = kStylePictures + QStringLiteral("fusion_groupbox.png");
    const QImage frame = readPng(file);
    if (frame.isNull())
        return false; // Fusion reads it itself, as it always did
    return QPixmapCache::insert(pixmapCacheKeyOfFile(file), QPixmap::fromImage(frame));
}

StylePicturesWithoutPlugins::StylePicturesWithoutPlugins(const QString& baseStyle) : QProxyStyle(baseStyle) {}

QIcon StylePicturesWithoutPlugins::standardIcon(StandardPixmap which, const QStyleOption* option,
                                                const QWidget* widget) const {
    QIcon icon;
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    if (which == SP_ToolBarHorizontalExtensionButton)
        icon = iconOfPictures(rightToLeft ? QStringLiteral("toolbar-ext-h-rtl-")
                                          : QStringLiteral("toolbar-ext-h-"),
                              {"8", "16", "32"});
    else if (which == SP_ToolBarVerticalExtensionButton)
        icon = iconOfPictures(QStringLiteral("toolbar-ext-v-"), {"5", "10", "20"});
    return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
}

void readStylePicturesWithoutPlugins(QApplication& app) {
    const QString styleName = QApplication::style()->name();
    if (styleName.isEmpty())
        return;                              // a style Qt's factory cannot make again is left as it is
    (void)readGroupBoxFrameAhead(styleName); // a style without the frame draws its own
    app.setStyle(new StylePicturesWithoutPlugins(styleName));
}

} // namespace corvalen::app
