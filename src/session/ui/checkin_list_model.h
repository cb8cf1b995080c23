#pragma once

#include "session/running_net.h"

#include <functional>
#include <QAbstractListModel>
#include <QStringList>

namespace corvalen::session {

// The check-in list as the window shows it (lst1): one row a line of the running net, its text
// from the one line formatter. It follows the net change by change; the counts the window shows
// come from here. Its rows are the texts the views were told of: the net has already changed when
// a view is told a line is going, and until it has been told, the rows are still the old ones.
class CheckInListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CheckInListModel(const RunningNet& net, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Each line's tooltip (1-based line): where it was logged, when the net is shared.
    void setToolTips(std::function<QString(int line)> toolTipOf) { m_toolTipOf = std::move(toolTipOf); }

    // Called after each change of the net, once it is made.
    void follow(const SessionChange& change);

signals:
    void lineCountChanged(int lines);
    void trafficChanged(int traffic);

private:
    const RunningNet& m_net;
    QStringList m_rows; // each line's text, as the views know them
    std::function<QString(int line)> m_toolTipOf;
};

} // namespace corvalen::session
