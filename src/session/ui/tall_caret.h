#pragma once

#include <QWidget>

class QLineEdit;

namespace corvalen::session {

// A solid block at the caret of an entry box while the box has the focus, taller than the box's
// own caret so the operator finds it from across the desk. Qt draws a caret as high as the text;
// this block is a child of the box drawn over it, centred on the text's line and cut by the box's
// edges when the box is lower than the block.
class TallCaret : public QWidget {
    Q_OBJECT
public:
    // Gives `box` a block `width` by `height` pixels; it is a child of the box.
    TallCaret(QLineEdit* box, int width, int height);

    // Where the block stands in the box's coordinates (also while it is hidden).
    QRect blockRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QLineEdit* m_box;
    int m_width;
    int m_height;
};

} // namespace corvalen::session
