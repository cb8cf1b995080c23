#pragma once

#include <QImage>
#include <QProxyStyle>
#include <QString>

class QApplication;
class QStyleOptionGroupBox;

namespace corvalen::app {

// Fusion draws a group box's frame, and the common style the menu bar's and toolbars' extension
// arrows (made when a menu bar is), from pictures it reads by file name. Read by name, Qt's image
// reader asks every image-format plugin installed (GIF, ICO, JPEG, ...) whether it reads PNG, which
// loads them all with their libraries: some 290 KB of a start that shows no such picture. The
// application's style draws these itself with QPainter, so no picture is read and no plugin loaded.
class StylePicturesWithoutPlugins : public QProxyStyle {
public:
    explicit StylePicturesWithoutPlugins(const QString& baseStyle);
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;

    // The inside of a group box's frame over `window`, as Fusion's picture shades it.
    static QColor shadeOver(const QColor& window);

private:
    void drawGroupBoxFrame(const QStyleOptionGroupBox& box, const QRect& frame, QPainter& painter) const;

    bool m_drawsGroupBoxFrames; // only Fusion reads its frame from a picture
    // The corners of the last outline colour drawn (a style is used on the window thread only).
    mutable QImage m_corners;
    mutable QRgb m_cornersOutline = 0;
};

// The above over the application's current style, before its first window is made.
void drawStylePicturesWithoutPlugins(QApplication& app);

} // namespace corvalen::app
