/*
 * Publishes the net's own page topics and reports which positions are online.
 */
#include "mosquitto_library.h"
#include "share_client.h"

namespace corvalen::share {

bool ShareClient::publishAside(const QString& topic, const QByteArray& bytes) {
    if (!m_handle || !m_connected)
        return false;
    publishRetained(topic, bytes);
    return true;
}

std::map<QString, bool> ShareClient::positionsOnline() const {
    std::map<QString, bool> positions;
    for (const QString& p : m_positions)
        positions[p] = m_connected && m_online.contains(p);
    // This position counts as online whenever it is connected, without waiting for the echo of its
    // own flag.
    positions[m_seat.position] = m_connected;
    return positions;
}

} // namespace corvalen::share
