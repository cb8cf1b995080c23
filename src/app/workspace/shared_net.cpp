#include "shared_net.h"

#include "platform/event_log.h"
#include "platform/short_date.h"

#include <map>
#include <QSet>
#include <tuple>

namespace corvalen::app {

using session::SessionChange;
using share::ShareChange;

namespace {

ShareChange checkInChange(const session::CheckInLine& line) {
    ShareChange c;
    c.kind = ShareChange::Kind::CheckIn;
    c.line = line;
    return c;
}

ShareChange changeOf(ShareChange::Kind kind) {
    ShareChange c;
    c.kind = kind;
    return c;
}

} // namespace

QString shareIndicatorText(const share::ShareStatus& status) {
    if (status.connected)
        return QStringLiteral("SHARED: %1 POSITIONS").arg(status.positions);
    return QStringLiteral("SHARE OFFLINE - %1 WAITING").arg(status.waiting);
}

SharedNet::SharedNet(NetWorkspace& workspace, const platform::Clock& clock,
                     std::unique_ptr<share::ShareClient> client, QObject* parent)
    : QObject(parent), m_ws(workspace), m_clock(clock), m_client(std::move(client)),
      m_origins(std::size_t(workspace.net().lineCount())), m_traffic(workspace.net().traffic()) {
    connect(&m_ws, &NetWorkspace::sessionChanged, this, &SharedNet::onLocalChange);
    connect(m_client.get(), &share::ShareClient::mergedChanged, this, &SharedNet::scheduleApply);
    connect(m_client.get(), &share::ShareClient::statusChanged, this,
            [this](const share::ShareStatus& status) {
                emit indicatorChanged(shareIndicatorText(status), status.problem);
            });
    connect(m_client.get(), &share::ShareClient::dropped, this,
            [this](share::DropReason reason, const QString& detail) {
                qCWarning(lcShare).noquote()
                    << "message dropped:" << share::dropReasonText(reason) << "-" << detail
                    << QStringLiteral("(%1 of this kind, %2 in all)")
                           .arg(m_client->drops().of(reason))
                           .arg(m_client->drops().total());
            });
    scheduleApply();
}

SharedNet::~SharedNet() {
    // The client's last status (offline) must not reach whoever listened to this net: they may be
    // going away with it.
    disconnect(m_client.get(), nullptr, this, nullptr);
    m_client->stop();
}

LineOrigin SharedNet::originOf(int line) const {
    if (line < 1 || line > int(m_origins.size()))
        return {};
    return m_origins[std::size_t(line - 1)];
}

void SharedNet::onLocalChange(const SessionChange& change) {
    if (m_applying)
        return; // the merged list arriving, not a change of this position
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    switch (change.kind) {
    case SessionChange::Kind::CheckedIn: {
        const qint64 at = change.entry.loggedAt.isValid() ? change.entry.loggedAt.toMSecsSinceEpoch() : now;
        const share::ShareMessage sent = m_client->publish(checkInChange(change.entry), at);
        m_origins.push_back({sent.position, sent.seq, change.entry.loggedAt});
        break;
    }
    case SessionChange::Kind::TakenBack: {
        if (change.line < 1 || change.line > int(m_origins.size()))
            break;
        const LineOrigin taken = m_origins[std::size_t(change.line - 1)];
        m_origins.erase(m_origins.begin() + (change.line - 1));
        if (taken.seq == 0) {
            qCWarning(lcShare) << "a line of unknown origin was taken back here only";
            break;
        }
        ShareChange c = changeOf(ShareChange::Kind::TakeBack);
        c.ofPosition = taken.position;
        c.ofSeq = taken.seq;
        m_client->publish(c, now);
        break;
    }
    case SessionChange::Kind::Traffic: {
        ShareChange c = changeOf(ShareChange::Kind::Traffic);
        c.delta = change.traffic > m_traffic ? 1 : -1;
        for (int i = 0; i < std::abs(change.traffic - m_traffic); ++i)
            m_client->publish(c, now);
        m_traffic = change.traffic;
        break;
    }
    case SessionChange::Kind::Restarted:
        m_origins.clear();
        m_client->publish(changeOf(ShareChange::Kind::Restart), now);
        break;
    case SessionChange::Kind::LineChanged:
        break; // an edit of a station here: the line is still the one logged
    case SessionChange::Kind::Replaced:
        // An opened file or a reload: the lines keep their origins when they are the same ones.
        m_origins.resize(std::size_t(m_ws.net().lineCount()));
        m_traffic = m_ws.net().traffic();
        break;
    }
    scheduleApply();
}

void SharedNet::scheduleApply() {
    if (m_applyPending)
        return;
    m_applyPending = true;
    QMetaObject::invokeMethod(this, &SharedNet::applyMerged, Qt::QueuedConnection);
}

void SharedNet::applyMerged() {
    m_applyPending = false;
    if (m_client->log().messages().empty())
        return; // nothing heard of the net yet: the list here stands as it is
    const share::MergedNet& merged = m_client->merged();
    session::SessionState next;
    next.traffic = merged.traffic;
    std::vector<LineOrigin> origins;
    const std::vector<session::CheckInLine>& shown = m_ws.net().lines();
    for (const share::MergedLine& l : merged.lines) {
        session::CheckInLine line = l.line;
        // Most lines stand where they stood: their slot is known without a search of the table.
        const std::size_t at = next.lines.size();
        const bool same = at < shown.size() && shown[at].call == line.call && shown[at].slot >= 1;
        line.slot = same ? shown[at].slot : m_ws.table().find(line.call); // 0: unknown here
        next.lines.push_back(line);
        origins.push_back({l.position, l.seq, l.line.loggedAt});
    }
    m_traffic = next.traffic;
    const bool moved = !(next == m_ws.net().session() && origins == m_origins);
    m_origins = std::move(origins);
    if (next != m_ws.net().session()) {
        m_applying = true;
        m_ws.net().replaceSession(next);
        m_applying = false;
    }
    if (const std::size_t heard = m_client->log().messages().size(); heard != m_heard) {
        m_heard = heard;
        updateStationDates();
    }
    if (moved)
        emit linesMerged();
}

// Each station's date follows from the set of changes alone, so every position writes the same:
// a station with a check-in that no take-back cancelled has today's (also when a restart has
// since ended its line: it did check in); one whose every check-in was taken back has the date it
// had at start-up again. A take-back cancels the check-in it names and every other check-in of
// the same call ordered before it, as the merge does.
void SharedNet::updateStationDates() {
    using Key = std::tuple<qint64, QString, qint64>; // the merge's order: time, position, number
    const auto& messages = m_client->log().messages();
    std::map<QString, Key> lastTakeBack; // per call, the latest take-back's place in the order
    QSet<std::pair<QString, qint64>> named;
    for (const auto& [key, m] : messages) {
        if (m.change.kind != ShareChange::Kind::TakeBack)
            continue;
        const auto of = messages.find({m.change.ofPosition, m.change.ofSeq});
        if (of == messages.end() || of->second.change.kind != ShareChange::Kind::CheckIn)
            continue; // its line has not arrived: nothing is cancelled yet
        named.insert(of->first);
        const Key at{m.timeMs, m.position, m.seq};
        Key& last = lastTakeBack[of->second.change.line.call];
        last = std::max(last, at);
    }
    std::map<QString, bool> checkedIn; // per call logged today: whether a check-in stands
    for (const auto& [key, m] : messages) {
        if (m.change.kind != ShareChange::Kind::CheckIn)
            continue;
        const QString& call = m.change.line.call;
        const auto last = lastTakeBack.find(call);
        const bool cancelled = named.contains(key) || (last != lastTakeBack.end() &&
                                                       Key{m.timeMs, m.position, m.seq} < last->second);
        checkedIn[call] = checkedIn[call] || !cancelled;
    }
    const QString today = platform::shortDate(m_client->seat().date);
    for (const auto& [call, stands] : checkedIn) {
        if (const int slot = m_ws.table().find(call); slot >= 1)
            writeLastCheckIn(slot, stands ? today : m_ws.table().slot(slot).previousCheckIn);
    }
}

void SharedNet::writeLastCheckIn(int slot, const QString& date) {
    stations::StationSlot& station = m_ws.table().slot(slot);
    if (station.lastCheckIn == date)
        return;
    stations::StationRecord written = station;
    written.lastCheckIn = date;
    if (const platform::Result result = m_ws.file().writeRecord(slot, written); !result) {
        qCWarning(lcShare) << "station record not written for" << station.call << ":" << result.error();
        emit notice(QStringLiteral("RECORD NOT WRITTEN: ") + station.call + QStringLiteral(" - ") +
                    result.error());
        return;
    }
    station.lastCheckIn = date;
}

} // namespace corvalen::app
