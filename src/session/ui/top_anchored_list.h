#pragma once

#include <QListWidget>

namespace corvalen::session {

// A list whose view can be scrolled so that any line, even one of the last few, stands at the top:
// the check-in list keeps its newest lines at the top of the view. The chosen top line survives
// resizing and re-layout.
class TopAnchoredList : public QListWidget {
    Q_OBJECT
public:
    explicit TopAnchoredList(QWidget* parent = nullptr);

    void setTopIndex(int row);
    int topIndex() const;

protected:
    void updateGeometries() override;

private:
    int m_topRow = 0;
    bool m_inLayout = false;
};

} // namespace corvalen::session
