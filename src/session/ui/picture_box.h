#pragma once

#include <QPixmap>
#include <QWidget>

namespace corvalen::session {

// The station picture: drawn as large as the box allows with its proportions kept, so every
// picture follows one size rule whenever it is shown. A click hides it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Loads the picture file; false (and nothing changed) when it cannot be read.
    bool load(const QString& path);
    const QPixmap& picture() const { return m_picture; }

    // Where the picture is drawn within the box.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace corvalen::session
