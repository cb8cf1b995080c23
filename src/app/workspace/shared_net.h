#pragma once

#include "app/workspace/net_workspace.h"
#include "platform/clock.h"
#include "share/share_client.h"

#include <memory>
#include <QObject>
#include <set>
#include <vector>

namespace corvalen::app {

// Where a line of the shared list came from: the position that logged it, its number there and
// when. Empty for a line this position cannot name (one of an opened session file).
struct LineOrigin {
    QString position;
    qint64 seq = 0;
    QDateTime loggedAt;
    bool operator==(const LineOrigin&) const = default;
};

// The indicator beside the counts: "SHARED: n POSITIONS" while the broker is there and the net of
// the day is all here, "SHARE INCOMPLETE - n MISSING" while changes named by the other positions
// have not arrived, "SHARE OFFLINE - n WAITING" while the broker is away, and "SHARE REFUSED - n
// WAITING" while the broker refuses this position's changes.
QString shareIndicatorText(const share::ShareStatus& status);

// The workspace's running net shared with the other positions of the net. Every change made here
// (check-in, take-back, traffic, restart) is made locally first, as always, and then handed to the
// share client, which sends it when it can; every merged list that comes back (this position's own
// changes with everyone else's) becomes the workspace's list through its own replaceSession, so
// the journal keeps it. A station logged elsewhere gets today's date in this position's station
// file, and one taken back elsewhere gets back the date it had at start-up, by the same record
// write as a check-in here.
//
// The merged list is applied from the event loop, never inside the running net's own change, so
// a check-in or a take-back always finishes before the list is rewritten under it.
class SharedNet : public QObject {
    Q_OBJECT
public:
    SharedNet(NetWorkspace& workspace, const platform::Clock& clock,
              std::unique_ptr<share::ShareClient> client, QObject* parent = nullptr);
    ~SharedNet() override;

    share::ShareClient& client() { return *m_client; }
    const share::ShareClient& client() const { return *m_client; }

    // Where line `line` (1-based) of the workspace's list came from; empty when not known.
    LineOrigin originOf(int line) const;

signals:
    // The merged list has been applied: the lines may have moved and their origins with them.
    void linesMerged();
    // The indicator's text, and the last problem with the broker in words ("" when none).
    void indicatorChanged(const QString& text, const QString& problem);
    // A station record that could not be written for a line logged elsewhere.
    void notice(const QString& text);
    // A line logged elsewhere names a call this position's table does not know: it is in the
    // running net's unknown list now, with these suggestions.
    void unknownCallLogged(const QString& call, const QStringList& suggestions);

private:
    void onLocalChange(const session::SessionChange& change);
    void scheduleApply();
    void applyMerged();
    void updateStationDates();
    bool writeLastCheckIn(int slot, const QString& date);

    NetWorkspace& m_ws;
    const platform::Clock& m_clock;
    std::unique_ptr<share::ShareClient> m_client;
    std::vector<LineOrigin> m_origins; // one per line of the workspace's list
    int m_traffic = 0;                 // the count as last shared or merged
    std::set<QString> m_toldUnknown;   // calls unknown here, told once
    std::set<QString> m_toWrite;       // calls whose record may not show the net's date (yet)
    bool m_applying = false;
    bool m_applyPending = false;
    bool m_publishing = false; // handing a change made here to the client
    bool m_toldFull = false;   // the merged list outgrew a net, and the operator was told
    // The list here is the merged list as last applied, and nothing has come in since.
    bool m_inStep = false;
};

} // namespace corvalen::app
