#include "top_anchored_list.h"

#include <QScrollBar>

namespace corvalen::session {

TopAnchoredList::TopAnchoredList(QWidget* parent) : QListView(parent) {
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // earlier lines stay reachable
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_inLayout)
            m_topRow = value;
    });
}

void TopAnchoredList::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (!model)
        return;
    // After every change of the list, not only an added line: a take-back or a new list would
    // otherwise leave the view where the longer list had it.
    connect(model, &QAbstractItemModel::rowsInserted, this, &TopAnchoredList::showNewestLines);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TopAnchoredList::showNewestLines);
    connect(model, &QAbstractItemModel::modelReset, this, &TopAnchoredList::showNewestLines);
    showNewestLines();
}

void TopAnchoredList::showNewestLines() {
    setTopIndex(std::max(0, count() - kVisibleNewestLines));
}

void TopAnchoredList::updateGeometries() {
    // The base class limits the range to what fills the view and clamps the position; allow one
    // step per line instead and put the chosen top line back.
    m_inLayout = true;
    QListView::updateGeometries();
    const int last = std::max(0, count() - 1);
    verticalScrollBar()->setRange(0, last);
    verticalScrollBar()->setValue(std::min(m_topRow, last));
    m_inLayout = false;
}

void TopAnchoredList::setTopIndex(int row) {
    m_topRow = std::max(0, row);
    updateGeometries();
}

int TopAnchoredList::topIndex() const {
    return verticalScrollBar()->value();
}

} // namespace corvalen::session
