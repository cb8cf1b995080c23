/*
 * Keeps the rows of the check-in list (lst1) in step with the running net: the whole list is read
 * once at construction, then follow() patches only the rows each SessionChange touches, wrapping
 * each patch in the matching begin/end or dataChanged call so views stay consistent, and reports
 * the new line and traffic counts through its signals.
 */
#include "checkin_list_model.h"

namespace corvalen::session {

namespace {

// Texts of net lines from..to, both 1-based and inclusive; when from is past to the list is empty.
QStringList textsOf(const RunningNet& net, int from, int to) {
    QStringList texts;
    for (int line = from; line <= to; ++line)
        texts.append(lineText(net.line(line)));
    return texts;
}

} // namespace

CheckInListModel::CheckInListModel(const RunningNet& net, QObject* parent)
    : QAbstractListModel(parent), m_net(net), m_rows(textsOf(net, 1, net.lineCount())) {}

int CheckInListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CheckInListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::ToolTipRole && m_toolTipOf) {
        const QString tip = m_toolTipOf(index.row() + 1);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole)
        return {};
    return m_rows[index.row()];
}

void CheckInListModel::follow(const SessionChange& change) {
    using Kind = SessionChange::Kind;
    const int lines = m_net.lineCount();
    switch (change.kind) {
    case Kind::CheckedIn:
        beginInsertRows({}, int(m_rows.size()), lines - 1);
        m_rows += textsOf(m_net, int(m_rows.size()) + 1, lines);
        endInsertRows();
        break;
    case Kind::TakenBack:
        beginRemoveRows({}, change.line - 1, change.line - 1);
        m_rows.removeAt(change.line - 1);
        endRemoveRows();
        break;
    case Kind::LineChanged:
        m_rows[change.line - 1] = lineText(m_net.line(change.line));
        emit dataChanged(index(change.line - 1), index(change.line - 1), {Qt::DisplayRole});
        break;
    case Kind::Traffic:
        emit trafficChanged(m_net.traffic());
        // Returns rather than breaks: the row count is unchanged, so no lineCountChanged is
        // emitted.
        return;
    case Kind::Restarted:
    case Kind::Replaced:
        // A restart or replacement rereads every line and the traffic count.
        beginResetModel();
        m_rows = textsOf(m_net, 1, lines);
        endResetModel();
        emit trafficChanged(m_net.traffic());
        break;
    }
    emit lineCountChanged(int(m_rows.size()));
}

} // namespace corvalen::session

#include "moc_checkin_list_model.cpp"
