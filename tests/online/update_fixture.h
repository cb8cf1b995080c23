#pragma once

#include "online/update_fetch.h"
#include "online/update_services.h"
#include "platform/curl_transfers.h"
#include "platform/durable_file.h"
#include "platform/settings_store.h"
#include "support/loopback_servers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QFile>

namespace corvalen::online {

// A start-up stage against the real loopback distribution server, in a home of its own, with the
// real program starter and scripted answers to its messages.
class UpdateStageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString(); }

    bool publish(const QString& path, const QByteArray& bytes) {
        QFile::remove(servers.webRoot() + QLatin1Char('/') + path + QStringLiteral(".status"));
        return servers.publish(path, bytes);
    }
    // An error page of 2 KB under a path that would otherwise be content.
    bool publishErrorPage(const QString& path, int status = 404) {
        const QByteArray page = "<html><body>" + QByteArray(2048, 'x') + "</body></html>";
        return servers.publish(path, page) &&
               servers.publish(path + QStringLiteral(".status"), QByteArray::number(status));
    }

    UpdateFetcher fetcher() { return UpdateFetcher(transfers, servers.baseUrl()); }

    testing::LoopbackServers servers;
    testing::TempHome home;
    platform::CurlTransfers transfers;
    NoProgress progress;
    platform::MemorySettingsStore settings;
    platform::ScriptedPrompts prompts;
    platform::QtPrograms programs;
    platform::FixedClock clock{QDate(2026, 3, 20)};
    UpdateServices services{settings,     prompts, programs, clock,
                            home.folders, {},      {},       QStringLiteral("7.8.4")};
};

} // namespace corvalen::online
