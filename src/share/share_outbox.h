#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <thread>

struct mosquitto;

namespace corvalen::share {

// This position's changes on their way out, handled on a thread of its own so a check-in never
// waits for a file write or for the client library: each change is appended to the kept file
// (for a start after a crash) and handed to the library, which sends it from its network thread.
// The message ids the library gives back are kept here, under a lock, so the library's
// acknowledgement (on its network thread) can be turned into the change's number.
class ShareOutbox {
public:
    // `keptIn`: the kept file ("" for none). The outbox's thread starts at once.
    ShareOutbox(mosquitto* handle, QString keptIn);
    ~ShareOutbox();
    ShareOutbox(const ShareOutbox&) = delete;
    ShareOutbox& operator=(const ShareOutbox&) = delete;

    // From the owner's thread: a change to keep and, when `send`, to publish (retained, QoS 1).
    void post(const QByteArray& topic, const QByteArray& bytes, qint64 seq, bool keep, bool send);
    // Forgets the ids of an earlier connection: their acknowledgements will not come.
    void forgetInFlight();
    // From the library's network thread: the number of the change message `mid` carried.
    std::optional<qint64> acknowledged(int mid);
    // Keeps and sends what is posted, then ends the thread. Idempotent.
    void stop();

private:
    struct Item {
        QByteArray topic;
        QByteArray bytes;
        qint64 seq = 0;
        bool keep = false;
        bool send = false;
    };
    void run();
    void keep(const std::deque<Item>& items);
    void send(const Item& item);

    mosquitto* m_handle;
    QString m_keptIn;
    QFile m_kept; // the outbox thread's alone
    std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;
    bool m_stopping = false;
    std::mutex m_flightMutex;
    std::map<int, qint64> m_inFlight; // message id -> number
    std::thread m_thread;
};

} // namespace corvalen::share
