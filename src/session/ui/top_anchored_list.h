#pragma once

#include <QListView>

namespace corvalen::session {

// A list whose view can be scrolled so that any line, even one of the last few, stands at the top:
// the check-in list keeps its newest lines at the top of the view. The chosen top line survives
// resizing and re-layout. As lines come (or the whole list changes), the newest few stay in view.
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

protected:
    void updateGeometries() override;

private:
    void showNewestLines();

    int m_topRow = 0;
    bool m_inLayout = false;
};

} // namespace corvalen::session
