#include "top_anchored_list.h"

#include "appearance/smallest_font.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace corvalen::session {

namespace {

// Draws and measures the lines at the list's fitted size.
class FittedLines final : public QStyledItemDelegate {
public:
    explicit FittedLines(TopAnchoredList* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_list->linePointSize() > 0 && m_list->linePointSize() < option->font.pointSizeF()) {
            option->font.setPointSizeF(m_list->linePointSize());
            option->fontMetrics = QFontMetrics(option->font);
        }
    }

private:
    TopAnchoredList* m_list;
};

} // namespace

TopAnchoredList::TopAnchoredList(QWidget* parent) : QListView(parent) {
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // earlier lines stay reachable
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new FittedLines(this));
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
    connect(model, &QAbstractItemModel::rowsInserted, this, &TopAnchoredList::fitLines);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TopAnchoredList::fitLines);
    connect(model, &QAbstractItemModel::modelReset, this, &TopAnchoredList::fitLines);
    connect(model, &QAbstractItemModel::dataChanged, this, &TopAnchoredList::fitLines);
    fitLines();
    showNewestLines();
}

void TopAnchoredList::fitLines() {
    QFont font = this->font();
    const double designed = font.pointSizeF();
    if (!model() || designed <= 0)
        return;
    // The room a line has: the view less the margins the delegate keeps beside its text.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const double room = viewport()->width() - 2 * textMargin - 1;
    const auto widestAt = [&](double size) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font);
        double widest = 0;
        for (int row = 0; row < model()->rowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(model()->index(row, 0).data().toString()));
        return widest;
    };
    double size = designed;
    for (double widest = widestAt(size); widest > room && size > appearance::kSmallestPointSize;
         widest = widestAt(size))
        size =
            std::max(appearance::kSmallestPointSize, std::floor(size * 4 * std::max(room, 1.0) / widest) / 4);
    if (qFuzzyCompare(size, m_linePointSize))
        return;
    m_linePointSize = size;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void TopAnchoredList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    fitLines();
}

void TopAnchoredList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitLines();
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

#include "moc_top_anchored_list.cpp"
