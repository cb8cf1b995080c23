#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvalen::reminders {

// frmHoliday: the notice of a clock change or a holiday eve, centred on the screen. OK closes it.
class HolidayNotice : public QDialog {
    Q_OBJECT
public:
    HolidayNotice(const QString& caption, const QString& text, QSize screenPx, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }

private:
    QLabel* m_message = nullptr; // Label1
    QPushButton* m_ok = nullptr; // cmdOK
};

} // namespace corvalen::reminders
