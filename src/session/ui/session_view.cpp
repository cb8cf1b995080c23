/*
 * Refills the check-in list from the net and sets both counts.
 */
#include "session_view.h"

#include "top_anchored_list.h"

#include <QLabel>

namespace corvalen::session {

void showSession(const CheckInWidgets& w, const RunningNet& net) {
    w.stationList->clear();
    for (const CheckInLine& line : net.lines())
        w.stationList->addItem(lineText(line));
    const int lines = net.lineCount();
    constexpr int kVisibleNewestLines = 4;
    // With 10 lines the top index is 6, keeping the newest four in view; under four lines gives 0.
    w.stationList->setTopIndex(std::max(0, lines - kVisibleNewestLines));
    w.checkInCount->setText(QString::number(lines));
    w.trafficCount->setText(QString::number(net.traffic()));
}

} // namespace corvalen::session
