#pragma once

#include "app/panels/arranged_panel.h"
#include "app/workspace/net_workspace.h"
#include "common/spoken_names.h"

#include <QGroupBox>

class QGridLayout;
class QLabel;
class QPushButton;

namespace corvalen::app {

// fraFormData, "NET INFO": who runs the net, the check-in and traffic counts. A panel wide enough
// puts each name beside its caption (three rows); a narrow one puts the names under their
// captions (five rows), so the left column of a narrow window cuts none of them.
class NetFiguresPanel : public QGroupBox, public ArrangedPanel {
    Q_OBJECT
public:
    explicit NetFiguresPanel(QWidget* parent = nullptr);

    void showHeading(const NetHeading& heading);
    void showLineCount(int lines);
    void showTraffic(int traffic);
    // The shared net's indicator; hidden with an empty text (not sharing).
    void showShare(const QString& text, const QString& problem);

    void arrangeForWidth() override;
    bool isSideBySide() const { return m_sideBySide; }

    QLabel* heading = nullptr;      // Label4
    QLabel* netControl = nullptr;   // lblNetCtl
    QPushButton* change = nullptr;  // CmdChange
    QLabel* manager = nullptr;      // lblNetMgr
    QLabel* checkInCount = nullptr; // lblChkins
    QLabel* trafficCount = nullptr; // lblTraffic
    QLabel* share = nullptr;        // lblShare

    // The captions, which the panel places itself as its width allows.
    QLabel* managerCaption() const { return m_managerCaption; } // Label2
    QLabel* checkInCaption() const { return m_checkInCaption; } // Label5
    QLabel* trafficCaption() const { return m_trafficCaption; } // Label1

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);
    // The width the three-row arrangement needs with the present texts and fonts.
    int sideBySideWidth() const;

    QGridLayout* m_grid = nullptr;
    QLabel* m_managerCaption = nullptr; // Label2
    QLabel* m_checkInCaption = nullptr; // Label5
    QLabel* m_trafficCaption = nullptr; // Label1
    bool m_sideBySide = false;
};

} // namespace corvalen::app
