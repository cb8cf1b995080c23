#pragma once

#include "stations/database_listing.h"

#include <QWidget>

class QListWidget;

namespace corvalen::stations {

// frmSort, "Display Database": the station listing in a window of its own. List1 is the hidden
// sorting buffer, List2 the list the operator reads.
class SortWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SortWindow(QWidget* parent = nullptr);

    // Replaces both lists with this listing and shows the window without waiting for it.
    void showListing(const DatabaseDisplay& display);

    QListWidget* sortingList() const { return m_list1; }
    QListWidget* shownList() const { return m_list2; }

private:
    QListWidget* m_list1;
    QListWidget* m_list2;
};

} // namespace corvalen::stations
