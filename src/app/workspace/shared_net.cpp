#include "shared_net.h"

#include "platform/event_log.h"
#include "platform/short_date.h"
#include "platform/text_codec.h"
#include "session/session_file.h"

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

bool sameStation(const session::CheckInLine& a, const session::CheckInLine& b) {
    return a.call == b.call && a.name == b.name && a.birthday == b.birthday && a.status == b.status &&
           a.city == b.city;
}

ShareChange changeOf(ShareChange::Kind kind) {
    ShareChange c;
    c.kind = kind;
    return c;
}

} // namespace

QString shareIndicatorText(const share::ShareStatus& status) {
    if (status.refused > 0)
        return QStringLiteral("SHARE REFUSED - %1 WAITING").arg(status.waiting);
    if (!status.connected)
        return QStringLiteral("SHARE OFFLINE - %1 WAITING").arg(status.waiting);
    if (status.missing > 0)
        return QStringLiteral("SHARE INCOMPLETE - %1 MISSING").arg(status.missing);
    return QStringLiteral("SHARED: %1 POSITIONS").arg(status.positions);
}

SharedNet::SharedNet(NetWorkspace& workspace, const platform::Clock& clock,
                     std::unique_ptr<share::ShareClient> client, QObject* parent)
    : QObject(parent), m_ws(workspace), m_clock(clock), m_client(std::move(client)),
      m_origins(std::size_t(workspace.net().lineCount())), m_traffic(workspace.net().traffic()) {
    connect(&m_ws, &NetWorkspace::sessionChanged, this, &SharedNet::onLocalChange);
    connect(m_client.get(), &share::ShareClient::mergedChanged, this, &SharedNet::scheduleApply);
    connect(m_client.get(), &share::ShareClient::dayMoved, this, [this](QDate from, QDate to) {
        // The operator's clock is a day behind the other positions': the list is the net's, and
        // the clock wants setting.
        emit notice(platform::kCrLf + QStringLiteral("CLOCK SHOWS %1 - SHARING THE NET OF %2")
                                          .arg(platform::shortDate(from), platform::shortDate(to)));
    });
    connect(m_client.get(), &share::ShareClient::statusChanged, this,
            [this](const share::ShareStatus& status) {
                emit indicatorChanged(shareIndicatorText(status), status.problem);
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
    const auto now = [this] { return m_clock.now().toMSecsSinceEpoch(); };
    m_publishing = true; // the merged list is looked at below, once the change is in it
    switch (change.kind) {
    case SessionChange::Kind::CheckedIn: {
        const qint64 at = change.entry.loggedAt.isValid() ? change.entry.loggedAt.toMSecsSinceEpoch() : now();
        const share::ShareMessage sent = m_client->publish(checkInChange(change.entry), at);
        m_origins.push_back({sent.position, sent.seq, QDateTime::fromMSecsSinceEpoch(sent.timeMs, Qt::UTC)});
        const share::MergedNet& merged = m_client->merged();
        if (m_inStep && !merged.lines.empty() && merged.lines.back().seq == sent.seq &&
            merged.lines.back().position == sent.position &&
            int(merged.lines.size()) == m_ws.net().lineCount()) {
            // The usual check-in: the net's list took the same line at its end as the list here.
            m_publishing = false;
            return;
        }
        // The check-in wrote today's date by its own rule; the net may have cancelled it at once (a
        // take-back from a position whose clock runs ahead is ordered after it).
        m_toWrite.insert(change.entry.call);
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
        // The take-back here wrote the station's earlier date; a check-in elsewhere may stand.
        if (const auto of = m_client->log().messages().find({taken.position, taken.seq});
            of != m_client->log().messages().end())
            m_toWrite.insert(of->second.change.line.call);
        ShareChange c = changeOf(ShareChange::Kind::TakeBack);
        c.ofPosition = taken.position;
        c.ofSeq = taken.seq;
        m_client->publish(c, now());
        break;
    }
    case SessionChange::Kind::Traffic:
        m_client->addTraffic(change.traffic - m_traffic);
        m_traffic = change.traffic;
        break;
    case SessionChange::Kind::Restarted:
        m_origins.clear();
        m_client->publish(changeOf(ShareChange::Kind::Restart), now());
        break;
    case SessionChange::Kind::LineChanged:
        break; // an edit of a station here: the line is still the one logged
    case SessionChange::Kind::Replaced:
        // An opened file or a reload: the lines keep their origins when they are the same ones.
        m_origins.resize(std::size_t(m_ws.net().lineCount()));
        m_traffic = m_ws.net().traffic();
        break;
    }
    m_publishing = false;
    scheduleApply();
}

void SharedNet::scheduleApply() {
    if (m_publishing)
        return; // a change made here: onLocalChange decides once it is in the merged list
    m_inStep = false;
    if (m_applyPending)
        return;
    m_applyPending = true;
    QMetaObject::invokeMethod(this, &SharedNet::applyMerged, Qt::QueuedConnection);
}

void SharedNet::applyMerged() {
    m_applyPending = false;
    if (!m_client->holdsWholeDay())
        return;      // part of the net at most: the list here (a restored journal) stands as it is
    m_inStep = true; // from here on the list is the merged one
    const share::MergedNet& merged = m_client->merged();
    session::SessionState next;
    next.traffic = merged.traffic;
    std::vector<LineOrigin> origins;
    QStringList unknown;
    const std::vector<session::CheckInLine>& shown = m_ws.net().lines();
    const std::size_t shownLines = std::min(merged.lines.size(), std::size_t(session::kMaxSessionFileLines));
    if (shownLines < merged.lines.size() && !m_toldFull) {
        // The positions logged more between them than a net holds: the first lines stand, as a
        // session file can keep them, and the operator is told.
        m_toldFull = true;
        emit notice(platform::kCrLf + QStringLiteral("SHARED LIST FULL: %1 LINES, THE FIRST %2 SHOWN")
                                          .arg(merged.lines.size())
                                          .arg(session::kMaxSessionFileLines));
    }
    for (std::size_t i = 0; i < shownLines; ++i) {
        const share::MergedLine& l = merged.lines[i];
        const std::size_t at = next.lines.size();
        // Most lines stand where they stood, as the same change: they are kept as shown, with no
        // search of the table (and their times compare without a time-zone conversion).
        if (at < shown.size() && at < m_origins.size() && m_origins[at].position == l.position &&
            m_origins[at].seq == l.seq && sameStation(shown[at], l.line) && shown[at].slot >= 1) {
            next.lines.push_back(shown[at]);
        } else {
            session::CheckInLine line = l.line;
            line.slot = m_ws.table().find(line.call); // 0: unknown here
            if (line.slot == 0 && m_toldUnknown.insert(line.call).second)
                unknown.push_back(line.call);
            next.lines.push_back(std::move(line));
        }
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
    updateStationDates();
    if (moved)
        emit linesMerged();
    // Shown as a typed unknown call is, once, so the operator can add the station here.
    for (const QString& call : unknown)
        if (const std::optional<QStringList> suggestions = m_ws.net().noteUnknownCall(call, m_ws.table()))
            emit unknownCallLogged(call, *suggestions);
}

// Each station's date follows from the set of changes alone, so every position writes the same:
// a station with a check-in that no take-back cancelled has today's (also when a restart has
// since ended its line: it did check in); one whose every check-in was taken back has the date it
// had at start-up again. Only the calls whose standing changed since the last time are written,
// and those whose record a change made here wrote by its own rule.
void SharedNet::updateStationDates() {
    const QString today = platform::shortDate(m_client->seat().date);
    const share::StandingCalls& standing = m_client->log().standing();
    std::set<QString> calls = m_client->takeChangedCalls();
    calls.merge(m_toWrite);
    m_toWrite.clear();
    for (const QString& call : calls) {
        const int slot = m_ws.table().find(call);
        const auto stands = standing.find(call);
        if (slot < 1 || stands == standing.end())
            continue;
        const QString date = stands->second ? today : m_ws.table().slot(slot).previousCheckIn;
        if (!writeLastCheckIn(slot, date))
            m_toWrite.insert(call); // tried again with the next change
    }
}

bool SharedNet::writeLastCheckIn(int slot, const QString& date) {
    stations::StationSlot& station = m_ws.table().slot(slot);
    if (station.lastCheckIn == date)
        return true;
    if (date != station.previousCheckIn) {
        // Today's date, from a line logged elsewhere: the date before it is kept first, for a
        // take-back after a crash.
        if (const platform::Result kept = m_ws.keepEarlierDate(slot); !kept)
            qCWarning(lcShare) << "earlier date of" << station.call << "not kept:" << kept.error();
    }
    stations::StationRecord written = station;
    written.lastCheckIn = date;
    if (const platform::Result result = m_ws.file().writeRecord(slot, written); !result) {
        qCWarning(lcShare) << "station record not written for" << station.call << ":" << result.error();
        emit notice(QStringLiteral("RECORD NOT WRITTEN: ") + station.call + QStringLiteral(" - ") +
                    result.error());
        return false;
    }
    station.lastCheckIn = date;
    return true;
}

} // namespace corvalen::app

#include "moc_shared_net.cpp"
