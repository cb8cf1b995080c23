#pragma once

#include "change_maker.h"
#include "log_limiter.h"
#include "merged_net.h"
#include "platform/result.h"
#include "share_address.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <set>

struct mosquitto;

namespace corvalen::share {
struct MosquittoLibrary;
}

namespace corvalen::share {

// The net this position shares, and its own name in it.
struct ShareSeat {
    QString net;
    QDate date;
    QString position;
    // Where this position keeps its own changes of the day, so that after a crash it sends again
    // what the broker may never have had (or lost since) and numbers on above them. "": nowhere
    // (then the broker's word on this position's numbers is taken).
    QString keptIn;
    // The date this position's clock shows now; none: `date`. A position whose clock shows an
    // earlier day than the net's joins the net's day (see the class).
    std::function<QDate()> today;
};

// What the indicator shows.
struct ShareStatus {
    bool connected = false;
    int positions = 0; // positions online that share today's net, this one included (while connected)
    int waiting = 0;   // this position's changes the broker has not yet confirmed
    int refused = 0;   // ... of them, the broker refused (its access list): tried again now and then
    int missing = 0;   // changes other positions have made that have not arrived here yet
    QString problem;   // why the broker refused or cannot be reached; "" when none is known
    bool operator==(const ShareStatus&) const = default;
};

// One position's share of the net over an MQTT broker. Changes made here are merged at once and
// sent when the broker is there; the operator never waits for it. The client library's own
// network thread (the one thread a position adds) connects, reconnects with back-off and speaks
// TLS; what it hears comes back to this object's thread as queued calls, and everything else runs
// on that thread: keeping a change in the kept file is one write there, and publishing it hands it
// to the library's queue.
//
// Each change is a retained QoS 1 message of its own topic, and each position keeps a retained
// summary (how many changes it made, its traffic count) and its name in the day's retained index.
// A position that starts late, or again after a crash, reads the index and the summaries and
// fetches every change it lacks by its exact topic, a few at a time: it knows when it holds the
// whole day, whatever the broker's queue per client or its way with retained messages. On every
// connect a position publishes all its own changes of the day again, so a broker that lost them
// has them back. The set-based merge makes the repeats harmless.
//
// The net's day is the latest day a position shares, retained on one topic ("@day"). A position
// whose clock still shows an earlier day (a clock a day behind) joins that day as soon as it
// hears of it: while it has merged nothing of another position, its own changes so far move with
// it (numbered and ordered on that day, cleared from the day it left). A position whose own day
// is later says so, and the others whose clocks are behind follow. A position whose clock shows
// the later day already (one left running since an earlier net) never moves: its list is of its
// own day, not the net's.
class ShareClient : public QObject {
    Q_OBJECT
public:
    ShareClient(BrokerAccount account, ShareSeat seat, QObject* parent = nullptr);
    ~ShareClient() override;

    // Starts the network thread. Fails only for what no retry mends (a name that is not a topic
    // level, a CA file that cannot be used); a broker that is away is a status, not a failure.
    platform::Result start();
    // Says goodbye to the broker and stops the network thread.
    void stop();

    // A change made at this position at `timeMs` by its clock: numbered, ordered after everything
    // merged here, merged, and sent (or queued).
    ShareMessage publish(ShareChange change, qint64 timeMs);
    // This position's traffic count went up or down by `delta`: its summary says so.
    void addTraffic(int delta);

    const ShareLog& log() const { return m_log; }
    // Whether this position holds the whole net of the day, as far as the broker's summaries
    // tell (or has waited long enough for what cannot come), and the net has a change at all (or
    // another position's count):
    // until then the merged list holds only part of it, and a list restored here stands.
    bool holdsWholeDay() const {
        return m_caughtUp && (!m_log.messages().empty() || m_log.summaries().size() > 1);
    }
    const MergedNet& merged() const { return m_log.merged(); }
    // The calls whose standing in the net changed since the last call (see ShareLog).
    std::set<QString> takeChangedCalls() { return m_log.takeChangedCalls(); }
    const DropCounts& drops() const { return m_drops; }
    // This position's changes of earlier days cleared from the broker in this run.
    int oldChangesCleared() const { return m_oldChangesCleared; }
    const ShareStatus& status() const { return m_status; }
    const ShareSeat& seat() const { return m_seat; }
    // The net's day as the broker last said it (see the class); none before it has.
    std::optional<QDate> netDay() const { return m_netDay; }
    // The MQTT version spoken on the last connection: 5, or 4 (3.1.1) with a broker that speaks
    // only that.
    int protocolVersion() const { return m_protocol; }

    // A retained message beside the net's changes (the net's view, share_aside.cpp): handed to the
    // broker while connected; false (nothing sent) while not.
    bool publishAside(const QString& topic, const QByteArray& bytes);
    // The positions of the day, this one included, and whether each is online.
    std::map<QString, bool> positionsOnline() const;

signals:
    void mergedChanged();
    void statusChanged(const corvalen::share::ShareStatus& status);
    void dropped(corvalen::share::DropReason reason, const QString& detail);
    // This position joined the net of `to`, though its clock shows `from` (see the class).
    void dayMoved(QDate from, QDate to);
    // A retained message beside the net's changes of the day (under "@view"), as the broker has it
    // now: whoever keeps one may see another's there.
    void asideReceived(const QString& topic, const QByteArray& payload);

private:
    struct OwnChange {
        ShareMessage message;
        QByteArray topic;
        QByteArray bytes; // as sent
    };

    // Called on this object's thread, queued from the network thread.
    void onConnected(int code);
    void onDisconnected(int code, const QString& errnoText);
    void onMessage(const QString& topic, const QByteArray& payload, bool oversize);
    void onAcknowledged(qint64 seq, int reasonCode);
    void onLibraryError(const QString& line);

    void connectNow();
    void retryConnect();
    void lookUpHost();
    void reconnectAfter(int seconds);
    QString libraryError(int code) const;
    std::optional<qint64> acknowledged(int mid);
    void reportProblem(const QString& problem);
    void subscribe(const QString& filter, bool retained = true);
    void unsubscribe(const QString& filter);
    void publishRetained(const QString& topic, const QByteArray& bytes);

    // This position's own changes and summary (share_own.cpp).
    void readKept();
    void keepOwn(const ShareMessage& m, const QByteArray& topic, const QByteArray& bytes);
    void send(const QByteArray& topic, const QByteArray& bytes, qint64 seq);
    void keep(const QByteArray& topic, const QByteArray& bytes);
    void sendSummary(bool keepIt, bool now = true);
    void sendAllOwn();
    void resendRefused();
    void confirm(qint64 seq);
    bool takeOwn(const QString& topic, const QByteArray& payload, const ShareMessage& m);
    std::optional<qint64> ownEchoOf(const QString& topic, const QByteArray& payload) const;
    bool clearOldDay(const QString& topic, const QByteArray& payload);

    // Catching up with the net of the day (share_catch_up.cpp).
    void beginCatchUp();
    void onIndex(const QByteArray& payload);
    void publishIndex();
    void onSummary(const QString& topic, const QByteArray& payload);
    void learnPosition(const QString& position);
    void fetchMissing();
    void endFetchRound();
    void checkCaughtUp();

    // The net's day (share_day.cpp).
    void onNetDay(const QByteArray& payload);
    void settleNetDay();
    bool followsNetDay(QDate day);
    void moveToDay(QDate day);
    void adoptKeptDay(const QList<QByteArray>& lines);
    void rewriteKept();
    QDate clockToday() const;

    void drop(DropReason reason, const QString& detail);
    void updateStatus();
    QString onlineTopic(const QString& position) const;

    struct Deleter {
        const MosquittoLibrary* api;
        void operator()(mosquitto* handle) const;
    };
    const MosquittoLibrary* m_api = nullptr; // loaded by start()
    BrokerAccount m_account;
    ShareSeat m_seat;
    std::unique_ptr<mosquitto, Deleter> m_handle;
    bool m_started = false;
    bool m_connected = false;
    int m_protocol = 5;
    bool m_protocolKnown = false; // the broker has accepted a connection in m_protocol
    int m_oldChangesCleared = 0;
    QHash<QString, qint64> m_clearing; // per earlier day, the changes whose clearing is under way
    ShareLog m_log;
    DropCounts m_drops;
    LogLimiter m_logLimit;
    ShareStatus m_status;

    // Own changes.
    ChangeMaker m_maker;
    bool m_numberedByFile = false;     // a kept file of today was there: it alone says what was made here
    bool m_keptFromEarlierRun = false; // ... and held changes of this position
    int m_ownTraffic = 0;
    qint64 m_presses = 0;              // traffic presses made here today
    std::map<qint64, OwnChange> m_own; // this position's changes, by number
    std::set<qint64> m_confirmed;      // ... of them the broker has
    std::set<qint64> m_refused;        // ... of them the broker refused, not yet confirmed
    QFile m_kept;                      // this position's changes of the day (see keep())
    std::mutex m_flightMutex;
    std::map<int, qint64> m_inFlight; // message id -> number, of the changes sent on this connection
    QTimer m_refusedRetry;
    qint64 m_lastEchoedRev = 0; // of this position's summary, as the broker last sent it back
    QTimer m_summaryCheck;
    QTimer m_summaryDue; // the summary after the changes just made

    // Catching up.
    std::set<QString> m_positions;       // of today's net, from the index and the summaries
    std::set<QString> m_exactlyFollowed; // positions whose summary and online flag are subscribed to by name
    std::optional<QStringList> m_index;  // as last received
    QStringList m_indexSent;             // as last published from here
    bool m_indexSeen = false;            // this connection has had the index, or waited for it
    bool m_caughtUp = false;
    std::set<MessageId> m_fetching; // changes asked for by exact topic in this round
    std::vector<QString> m_asked;   // ... their topics
    QTimer m_fetchRound;
    QTimer m_settle;            // gives the broker a moment to deliver what it retains
    QTimer m_giveUp;            // ends a wait for changes the broker does not have
    std::set<QString> m_online; // positions whose online flag is set

    // The net's day.
    std::optional<QDate> m_netDay;          // as last received
    QDate m_dayLeft;                        // the day this position shared before it joined the net's
    bool m_netDaySettled = false;           // this connection has had it, or waited for it
    std::map<QDate, qint64> m_ownLastOfDay; // this position's summaries of later days: their last number

    // Connecting: the library's network thread, started and stopped here.
    bool m_loopRunning = false;
    int m_connectDelay = 1; // seconds before a connect that failed at once is tried again
    QTimer m_connectRetry;
    bool m_hostResolved = false;
    QThread* m_lookUp = nullptr; // a host name's look-up under way
};

} // namespace corvalen::share
