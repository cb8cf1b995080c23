#pragma once

#include <QWidget>

namespace corvalen::sfx::wizard {

// The framed area of the extracting page painted as a bar: blue for the part done, white for the rest.
class ProgressFrame final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressFrame(QWidget* parent = nullptr);

    // 0 to 1000. Only a changed value schedules a repaint.
    void setValue(int permille);
    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};

} // namespace corvalen::sfx::wizard
