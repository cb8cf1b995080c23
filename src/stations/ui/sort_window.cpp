#include "stations/ui/sort_window.h"

#include "common/window_role.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvalen::stations {

namespace {
// Wide enough for the longest station line with its slot number, tall enough for a screenful.
constexpr int kColumns = 100;
constexpr int kRows = 30;
} // namespace

SortWindow::SortWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_list1(new QListWidget(this)), m_list2(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmSort"));
    common::announceAsWindow();
    setWindowTitle(QStringLiteral("Display Database"));
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setAccessibleName(QStringLiteral("Sorted stations"));
    m_list1->hide();
    m_list2->setObjectName(QStringLiteral("List2"));
    m_list2->setAccessibleName(QStringLiteral("Station database"));
    // The fields stand in columns only in a font whose letters are all one width.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_list1->setFont(fixed);
    m_list2->setFont(fixed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list1);
    layout->addWidget(m_list2);
    const QFontMetrics metrics(fixed);
    resize(metrics.horizontalAdvance(QString(kColumns, QLatin1Char('W'))), metrics.lineSpacing() * kRows);
}

void SortWindow::showListing(const DatabaseDisplay& display) {
    m_list1->clear();
    m_list2->clear();
    m_list1->addItems(display.sortingBuffer);
    m_list2->addItems(display.shown);
    m_list2->setVisible(true);
    show();
    raise();
    activateWindow();
}

} // namespace corvalen::stations

#include "moc_sort_window.cpp"
