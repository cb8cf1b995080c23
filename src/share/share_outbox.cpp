#include "share_outbox.h"

#include "mosquitto_library.h"
#include "platform/event_log.h"

namespace corvalen::share {

namespace {
constexpr std::chrono::milliseconds kGrace(2);
} // namespace

ShareOutbox::ShareOutbox(mosquitto* handle, QString keptIn)
    : m_handle(handle), m_keptIn(std::move(keptIn)), m_thread([this] { run(); }) {}

ShareOutbox::~ShareOutbox() {
    stop();
}

void ShareOutbox::post(const QByteArray& topic, const QByteArray& bytes, qint64 seq, bool keep, bool send) {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back({topic, bytes, seq, keep, send});
    }
    m_wake.notify_one();
}

void ShareOutbox::forgetInFlight() {
    std::lock_guard lock(m_flightMutex);
    m_inFlight.clear();
}

std::optional<qint64> ShareOutbox::acknowledged(int mid) {
    // Waits, if need be, for the id to be noted: the library may acknowledge a message before
    // the call that published it has returned.
    std::lock_guard lock(m_flightMutex);
    const auto it = m_inFlight.find(mid);
    if (it == m_inFlight.end())
        return std::nullopt; // the online flag, or a message of an earlier connection
    const qint64 seq = it->second;
    m_inFlight.erase(it);
    return seq;
}

void ShareOutbox::stop() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void ShareOutbox::run() {
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, with everything handled
        // A moment's grace: the check-in that posted this finishes its own disk writes first, and
        // changes made together (a traffic count of several) go together.
        m_wake.wait_for(lock, kGrace, [this] { return m_stopping; });
        std::deque<Item> items = std::exchange(m_queue, {});
        lock.unlock();
        keep(items);
        for (const Item& item : items)
            if (item.send)
                send(item);
        lock.lock();
    }
}

// One line per change: its topic, a space, the message as sent. The file stays open for the day;
// a batch is written with one flush.
void ShareOutbox::keep(const std::deque<Item>& items) {
    if (m_keptIn.isEmpty())
        return;
    QByteArray lines;
    for (const Item& item : items)
        if (item.keep)
            lines += item.topic + ' ' + item.bytes + '\n';
    if (lines.isEmpty())
        return;
    if (!m_kept.isOpen()) {
        m_kept.setFileName(m_keptIn);
        if (!m_kept.open(QIODevice::WriteOnly | QIODevice::Append)) {
            qCWarning(lcShare).noquote() << "changes not kept in" << m_keptIn << ":" << m_kept.errorString();
            return;
        }
    }
    if (m_kept.write(lines) != lines.size() || !m_kept.flush()) {
        qCWarning(lcShare).noquote() << "changes not kept in" << m_keptIn << ":" << m_kept.errorString();
        m_kept.close(); // opened again for the next change
    }
}

void ShareOutbox::send(const Item& item) {
    std::lock_guard lock(m_flightMutex);
    int mid = 0;
    const int rc = mosquittoApi().mosquitto_publish(m_handle, &mid, item.topic.constData(),
                                                    int(item.bytes.size()), item.bytes.constData(), 1, true);
    if (rc == MOSQ_ERR_SUCCESS && item.seq > 0) // a summary (0) is sent again with every change
        m_inFlight[mid] = item.seq;
    // Otherwise the connection just went: the change stays waiting and goes on the next connect.
}

} // namespace corvalen::share
