#pragma once

#include <QProxyStyle>
#include <QString>

class QApplication;

namespace corvalen::app {

// Qt's styles draw a few of their parts from pictures they read by file name: Fusion's group-box
// frame, and the menu bar's extension arrow (made when a menu bar is). Read by name, Qt's image
// reader asks every image-format plugin installed (JPEG, GIF, ICO, ...) whether it reads PNG, which
// loads them all with their libraries: some 220 KB of a start that shows no such picture. These are
// read here as the PNGs they are, without asking the plugins; a picture not found is left to Qt,
// which reads it as before.

// Leaves Fusion's group-box frame where Fusion looks for it first: the pixmap cache, under the key
// Qt gives a picture read from its file. Returns whether it did (not under another style).
bool readGroupBoxFrameAhead(const QString& styleName);

// The key a QPixmap read from `file` is cached under, as QPixmap::load makes it.
QString pixmapCacheKeyOfFile(const QString& file);

// The application's style, with the toolbar and menu-bar extension arrows read as above.
class StylePicturesWithoutPlugins : public QProxyStyle {
public:
    explicit StylePicturesWithoutPlugins(const QString& baseStyle);
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;
};

// Both of the above for the application's current style, before its first window is made.
void readStylePicturesWithoutPlugins(QApplication& app);

} // namespace corvalen::app
