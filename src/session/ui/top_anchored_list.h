#pragma once

#include <QListView>

namespace corvalen::session {

// A list whose view can be scrolled so that any line, even one of the last few, stands at the top:
// the check-in list keeps its newest lines at the top of the view. The chosen top line survives
// resizing and re-layout. As lines come (or the whole list changes), the newest few stay in view.
// Every line shows whole: when the widest is wider than the view, all lines take smaller type
// (never under the smallest size), never a sideways scroll bar.
class TopAnchoredList : public QListView {
    Q_OBJECT
public:
    static constexpr int kVisibleNewestLines = 4;

    explicit TopAnchoredList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setTopIndex(int row);
    int topIndex() const;
    int count() const { return model() ? model()->rowCount() : 0; }
    // The row under `index` in the list's model, -1 for none.
    int rowOf(const QModelIndex& index) const { return index.isValid() ? index.row() : -1; }
    // The size the lines are drawn at: the list's font's, or less to fit the widest line.
    double linePointSize() const { return m_linePointSize; }

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showNewestLines();
    void fitLines();

    int m_topRow = 0;
    bool m_inLayout = false;
    double m_linePointSize = 0;
};

} // namespace corvalen::session
