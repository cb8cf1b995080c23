#include "holiday_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::reminders {

HolidayNotice::HolidayNotice(const QString& caption, const QString& text, QSize screenPx, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmHoliday"));
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);

    // The notices keep the classic CR LF line ends; a label breaks its lines at LF alone, and a
    // screen reader would read the CR.
    m_message = new QLabel(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    m_message->setObjectName(QStringLiteral("Label1"));
    m_message->setAccessibleDescription(QStringLiteral("Notice"));
    QFont font(QStringLiteral("Gentium Book Basic"));
    font.setPointSize(14);
    font.setBold(true);
    m_message->setFont(font);
    m_message->setAlignment(Qt::AlignCenter);
    // The notices break their own lines; each line stays whole.
    m_message->setMinimumWidth(480);
    layout->addWidget(m_message);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setMinimumWidth(120);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Sized to its text, not by adjustSize(), which stops at two thirds of the screen and would
    // cut the longest line on a small screen.
    resize(sizeHint());
    move(std::max(0, (screenPx.width() - width()) / 2), std::max(0, (screenPx.height() - height()) / 2));
}

} // namespace corvalen::reminders

#include "moc_holiday_notice.cpp"
