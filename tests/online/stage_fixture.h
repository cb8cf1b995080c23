#pragma once

#include "online/update_fetch.h"
#include "online/update_progress.h"
#include "online/update_services.h"
#include "platform/curl_transfers.h"
#include "platform/settings_store.h"
#include "stations/station_record.h"
#include "support/loopback_servers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <vector>

namespace corvalen::online {

// Keeps what the progress window was told.
class RecordedProgress final : public UpdateProgress {
public:
    void showCaption(const QString& caption, const QString&) override { captions.push_back(caption); }
    void showTransfer(qint64, qint64) override {}
    void setShown(bool shown) override { this->shown.push_back(shown); }
    std::vector<QString> captions;
    std::vector<bool> shown;
};

// The system's environment with the profile's home, for the programs a stage starts. No window
// system can start there: an unattended bundle needs none, and any window would wait for ever.
inline QProcessEnvironment programEnvironment(const testing::TempHome& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : home.env.keys())
        env.insert(name, home.env.value(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-window-system-here"));
    return env;
}

// One operator's profile against the loopback distribution server: a home of its own, settings,
// scripted answers, the real transfers and the real programs (started with that home).
struct Profile {
    Profile()
        : programs(programEnvironment(home)), services{settings,     prompts,
                                                       programs,     clock,
                                                       home.folders, QString(),
                                                       QString(),    QStringLiteral("7.8.4")} {}

    testing::TempHome home;
    platform::MemorySettingsStore settings;
    platform::ScriptedPrompts prompts;
    platform::QtPrograms programs;
    platform::FixedClock clock{QDateTime::currentDateTime()};
    platform::CurlTransfers transfers;
    RecordedProgress progress;
    UpdateServices services;

    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const platform::Message& m : prompts.asked)
            texts.push_back(m.text);
        return texts;
    }
};

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the file and dates it `daysAgo` days before now.
inline void writeDated(const QString& path, const QByteArray& bytes, int daysAgo) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.flush(); // a later flush would set the time again
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime));
}

// The server's form of a date file: the short date and a line end.
inline QByteArray dateFileOf(const QDate& day) {
    return QStringLiteral("%1/%2/%3\r\n").arg(day.month()).arg(day.day()).arg(day.year()).toLatin1();
}

// A whole station file of `members` stations whose calls carry `tag` ("K1A7" and so on), each last
// heard on the first of March 2026, then the end marker: what a good server sends.
inline QByteArray stationFileOf(int members, char tag) {
    QByteArray bytes;
    for (int i = 1; i <= members; ++i) {
        stations::StationRecord r;
        r.call = QStringLiteral("K%1%2").arg(QLatin1Char(tag)).arg(i);
        r.name = QStringLiteral("MEMBER");
        r.city = QStringLiteral("CORVALEN");
        r.lastCheckIn = QStringLiteral("03/01/2026");
        bytes += stations::encodeRecord(r);
    }
    stations::StationRecord end;
    end.call = stations::endMarkerCall();
    return bytes + stations::encodeRecord(end);
}

} // namespace corvalen::online
