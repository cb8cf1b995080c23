#include "shared_net.h"

#include "platform/event_log.h"
#include "platform/short_date.h"

#include <QSet>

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

QSet<QString> callsOf(const std::vector<session::CheckInLine>& lines) {
    QSet<QString> calls;
    for (const session::CheckInLine& l : lines)
        calls.insert(l.call);
    return calls;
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
    if (next == m_ws.net().session() && origins == m_origins)
        return;
    const std::vector<session::CheckInLine> before = m_ws.net().lines();
    m_origins = std::move(origins);
    if (next != m_ws.net().session()) {
        m_applying = true;
        m_ws.net().replaceSession(next);
        m_applying = false;
        updateStationDates(before, next.lines);
    }
    emit linesMerged();
}

void SharedNet::updateStationDates(const std::vector<session::CheckInLine>& before,
                                   const std::vector<session::CheckInLine>& after) {
    const QSet<QString> was = callsOf(before);
    const QSet<QString> is = callsOf(after);
    const QString today = platform::shortDate(m_client->seat().date);
    for (const session::CheckInLine& l : after) {
        if (l.slot >= 1 && !was.contains(l.call))
            writeLastCheckIn(l.slot, today);
    }
    // A line gone by a take-back elsewhere gives its station back its date, as one taken back
    // here does; one gone with a restarted list keeps today's.
    for (const session::CheckInLine& l : before) {
        const int slot = m_ws.table().find(l.call);
        if (slot >= 1 && !is.contains(l.call) && isTakenBack(l.call))
            writeLastCheckIn(slot, m_ws.table().slot(slot).previousCheckIn);
    }
}

bool SharedNet::isTakenBack(const QString& call) const {
    const auto& messages = m_client->log().messages();
    for (const auto& [key, m] : messages) {
        if (m.change.kind != ShareChange::Kind::TakeBack)
            continue;
        const auto named = messages.find({m.change.ofPosition, m.change.ofSeq});
        if (named != messages.end() && named->second.change.line.call == call)
            return true;
    }
    return false;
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
