#include "checkin_list_model.h"

namespace corvalen::session {

CheckInListModel::CheckInListModel(const RunningNet& net, QObject* parent)
    : QAbstractListModel(parent), m_net(net), m_rows(net.lineCount()) {}

int CheckInListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant CheckInListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::ToolTipRole && m_toolTipOf) {
        const QString tip = m_toolTipOf(index.row() + 1);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole)
        return {};
    return lineText(m_net.line(index.row() + 1));
}

void CheckInListModel::follow(const SessionChange& change) {
    using Kind = SessionChange::Kind;
    const int lines = m_net.lineCount();
    switch (change.kind) {
    case Kind::CheckedIn:
        beginInsertRows({}, m_rows, lines - 1);
        m_rows = lines;
        endInsertRows();
        break;
    case Kind::TakenBack:
        beginRemoveRows({}, change.line - 1, change.line - 1);
        m_rows = lines;
        endRemoveRows();
        break;
    case Kind::LineChanged:
        emit dataChanged(index(change.line - 1), index(change.line - 1), {Qt::DisplayRole});
        break;
    case Kind::Traffic:
        emit trafficChanged(m_net.traffic());
        return;
    case Kind::Restarted:
    case Kind::Replaced:
        beginResetModel();
        m_rows = lines;
        endResetModel();
        emit trafficChanged(m_net.traffic());
        break;
    }
    emit lineCountChanged(m_rows);
}

} // namespace corvalen::session
