#pragma once

// A logging position for the shared net's benchmarks: its own home under a temporary folder, a full
// station file of made-up members, a workspace loaded as at start-up, and (with a broker's port) the
// net shared as position `name` of "BENCH".
#include "app/workspace/shared_net.h"
#include "platform/prompts.h"
#include "settings/catalogue.h"

#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace corvalen::bench {

inline platform::Folders foldersUnder(const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    platform::Folders f = platform::Folders::fromEnvironment(env, home + QStringLiteral("/media"));
    for (const QString& folder :
         {f.programFolder, f.systemFolder, f.versionFolder, f.dataFolder, f.mediaFolder})
        QDir().mkpath(folder);
    return f;
}

// The call of member `n` of the station file.
inline QString callOf(int n) {
    return QStringLiteral("K%1%2%3").arg(n % 10).arg(QChar(u'A' + (n / 10) % 26)).arg(QChar(u'A' + n / 260));
}

struct BenchPosition {
    BenchPosition(int port, const QString& name) {
        QFile f(folders.stationFile());
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        for (int n = 1; n <= stations::kMaxRecords; ++n)
            f.write(
                stations::encodeRecord({callOf(n), QStringLiteral("NAME"), QStringLiteral("1-2"), QString(),
                                        QStringLiteral("SOMEWHERE ST"), QStringLiteral("12/01/2026")}));
        f.close();
        (void)settings::write(store, settings::kDisableAutoInsert, true);
        (void)app::markFirstRunOver(store);
        (void)ws.loadSettings();
        ws.takeTodaysRoster();
        (void)ws.loadStations();
        (void)ws.restoreUnfinishedSession();
        if (port == 0)
            return;
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        auto client = std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("BENCH"),
                                      clock.today(),
                                      name,
                                      folders.programFolder + QStringLiteral("share.kept"),
                                      {}});
        if (!client->start())
            std::abort();
        shared = std::make_unique<app::SharedNet>(ws, clock, std::move(client));
        while (!shared->client().status().connected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QTemporaryDir dir;
    platform::Folders folders = foldersUnder(dir.path());
    platform::MemorySettingsStore store;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(7, 0))};
    platform::ScriptedPrompts prompts;
    app::NetWorkspace ws{{folders, store, clock, prompts}};
    std::unique_ptr<app::SharedNet> shared;
    int next = 1; // the next station to check in
};

} // namespace corvalen::bench
