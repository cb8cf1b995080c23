#pragma once

#include "merged_net.h"
#include "platform/result.h"
#include "share_address.h"
#include "share_outbox.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QFile>
#include <QObject>
#include <set>
#include <thread>

struct mosquitto;

namespace corvalen::share {

// The net this position shares, and its own name in it.
struct ShareSeat {
    QString net;
    QDate date;
    QString position;
    // Where this position keeps its own changes of the day, so that after a crash it sends again
    // what the broker may never have had (or lost since) and numbers on above them. "": nowhere.
    QString keptIn;
};

// What the indicator shows.
struct ShareStatus {
    bool connected = false;
    int positions = 0; // positions online, this one included (while connected)
    int waiting = 0;   // this position's changes the broker has not yet confirmed
    QString problem;   // why the broker refused or cannot be reached; "" when none is known
    bool operator==(const ShareStatus&) const = default;
};

// One position's share of the net over an MQTT broker. Changes made here are merged at once and
// sent when the broker is there; the operator never waits for it. The client library's own
// network thread connects, reconnects with back-off and speaks TLS; what it hears comes back to
// this object's thread as queued calls, and everything here runs on that thread.
//
// Each change is a retained QoS 1 message of its own topic, so a position that starts late (or
// again after a crash) receives the whole net so far from the broker on subscribing; on every
// connect a position publishes all its own changes of the day again, so a broker that lost them
// (restarted without persistence) has them back. The set-based merge makes the repeats harmless.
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

    // A change made at this position at `timeMs`: numbered, merged, and sent (or queued).
    ShareMessage publish(const ShareChange& change, qint64 timeMs);

    const ShareLog& log() const { return m_log; }
    // Whether the broker has delivered anything of the net's day (our own changes included): until
    // then the merged list holds only what this position made since it started.
    bool heardFromNet() const { return m_heardFromNet; }
    const MergedNet& merged() const { return m_log.merged(); }
    // The calls whose standing in the net changed since the last call (see ShareLog).
    std::set<QString> takeChangedCalls() { return m_log.takeChangedCalls(); }
    const DropCounts& drops() const { return m_drops; }
    // This position's changes of earlier days cleared from the broker in this run.
    int oldChangesCleared() const { return m_oldChangesCleared; }
    const ShareStatus& status() const { return m_status; }
    const ShareSeat& seat() const { return m_seat; }

signals:
    void mergedChanged();
    void statusChanged(const corvalen::share::ShareStatus& status);
    void dropped(corvalen::share::DropReason reason, const QString& detail);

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
    void onAcknowledged(qint64 seq);
    void onLibraryError(const QString& line);

    void startConnecting(bool afterRefusal = false);
    void stopConnecting();
    void retryLater();
    void reportProblem(const QString& problem);
    std::optional<qint64> ownEchoOf(const QString& topic, const QByteArray& payload) const;
    bool clearOldDay(const QString& topic, const QByteArray& payload);
    void readKept();
    void drop(DropReason reason, const QString& detail);
    void updateStatus();
    QString onlineTopic(const QString& position) const;

    struct Deleter {
        void operator()(mosquitto* handle) const;
    };
    BrokerAccount m_account;
    ShareSeat m_seat;
    std::unique_ptr<mosquitto, Deleter> m_handle;
    bool m_started = false;
    bool m_connected = false;
    bool m_heardFromNet = false;
    int m_oldChangesCleared = 0;
    ShareLog m_log;
    DropCounts m_drops;
    ShareStatus m_status;
    qint64 m_lastSeq = 0;
    std::map<qint64, OwnChange> m_own;     // this position's changes, by number
    std::set<qint64> m_confirmed;          // ... of them the broker has
    std::unique_ptr<ShareOutbox> m_outbox; // made by start()
    std::set<QString> m_online;            // positions whose online flag is set
    std::thread m_connector;
    std::mutex m_connectorMutex;
    std::condition_variable m_connectorWake;
    bool m_stopConnecting = false;
};

} // namespace corvalen::share
