#pragma once

#include "platform/curl_transfers.h"
#include "support/loopback_servers.h"

#include <gtest/gtest.h>
#include <memory>
#include <QRandomGenerator>

namespace corvalen::testing {

// One loopback distribution server for a whole suite: starting Python for each case costs more
// than the cases themselves.
class ServedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { servers = std::make_unique<LoopbackServers>(); }
    static void TearDownTestSuite() { servers.reset(); }
    void SetUp() override { ASSERT_EQ(servers->error(), QString()); }

    // Gets `url` and waits for it, the window thread's events running meanwhile.
    static platform::TransferOutcome fetch(const QUrl& url, const platform::TransferLimits& limits = {}) {
        platform::CurlTransfers transfers;
        const std::unique_ptr<platform::Transfer> transfer = transfers.get(url, limits);
        return platform::waitFor(*transfer);
    }

    // Bytes no pattern in the code could produce by accident.
    static QByteArray noise(qsizetype size, quint32 seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(seed);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }

    static inline std::unique_ptr<LoopbackServers> servers;
};

// What the web server's "_test/stream" path sends: byte i is i % 251.
inline QByteArray streamPattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

} // namespace corvalen::testing
