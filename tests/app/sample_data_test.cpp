// The sample distribution that ships with Qtx is a working server: every file the start-up and the
// roster window fetch is there, in the form they read, and the files agree with each other.
#include "app/program_values.h"
#include "platform/short_date.h"
#include "platform/text_codec.h"
#include "roster/roster.h"
#include "stations/callsign.h"
#include "stations/station_loader.h"
#include "support/temp_home.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <QFile>

namespace corvalen {
namespace {

const QDate kToday(2026, 12, 12);

QByteArray distributionFile(const char* path) {
    QFile file(QStringLiteral(CORVALEN_SOURCE_DIR "/resources/distribution/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
    return file.readAll();
}

roster::Roster sampleRoster() {
    const auto parsed = roster::parseRosterFile(distributionFile("files/ncdb.txt"));
    if (!parsed)
        ADD_FAILURE() << "files/ncdb.txt is not read as a roster";
    return parsed.value_or(roster::Roster{});
}

TEST(SampleDistribution, RosterIsTwelveRecordsWithTheWeekdaysFirstAndThursdayVacant) {
    const QByteArray bytes = distributionFile("files/ncdb.txt");
    ASSERT_EQ(bytes.size(), 12 * roster::kRosterRecordSize);
    for (int day = 0; day < 7; ++day) {
        const QByteArray dayField = bytes.mid(day * roster::kRosterRecordSize, 9);
        EXPECT_EQ(QString::fromLatin1(dayField).trimmed(), roster::weekdayKey(day)) << "record " << day + 1;
    }

    const roster::Roster r = sampleRoster();
    for (int day = 0; day < 7; ++day) {
        const roster::RosterPost& post = r.netControls[static_cast<std::size_t>(day)];
        if (day == 4) {
            EXPECT_EQ(post, (roster::RosterPost{roster::kVacant, roster::kNoCall}));
        } else {
            EXPECT_NE(post.name, roster::kVacant) << "record " << day + 1;
            EXPECT_TRUE(stations::validateCall(post.call)) << post.call.toStdString();
        }
    }
    for (const roster::RosterPost& post : r.alternates)
        EXPECT_TRUE(stations::validateCall(post.call)) << post.call.toStdString();
}

TEST(SampleDistribution, StationFileLoadsWithItsMembersAndTheRostersNetControls) {
    testing::TempHome home;
    QFile target(home.folders.stationFile());
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    ASSERT_EQ(target.write(distributionFile("updates/qtx.dat")), 44 * 72);
    target.close();

    stations::StationTable table;
    const auto report = stations::loadStations(table, stations::StationFile(home.folders.stationFile()),
                                               kToday, home.folders.systemFolder);
    EXPECT_TRUE(report.statusText.isEmpty()) << report.statusText.toStdString();
    EXPECT_TRUE(report.purged.isEmpty());
    EXPECT_EQ(table.memberCount(), 40);
    EXPECT_EQ(table.endSlot(), 44); // three free slots among the members

    // Each weekday's status names one member, and it is the roster's net control of that day;
    // Thursday's post is vacant and an alternate runs that net.
    std::map<QString, QString> netControlOf; // status -> call
    int birthdays = 0;
    for (int n = 1; n < table.endSlot(); ++n) {
        const auto& slot = table.slot(n);
        if (slot.call.isEmpty())
            continue;
        EXPECT_TRUE(stations::validateCall(slot.call)) << slot.call.toStdString();
        if (!slot.birthday.isEmpty())
            ++birthdays;
        if (!slot.status.isEmpty()) {
            EXPECT_TRUE(netControlOf.emplace(slot.status, slot.call).second) << slot.status.toStdString();
        }
    }
    EXPECT_GE(birthdays, 10);
    const roster::Roster r = sampleRoster();
    const char* statuses[] = {"SUN", "MON", "TUE", "WED", "THURSDAY", "FRI", "SAT"};
    for (std::size_t day = 0; day < 7; ++day) {
        const QString status = QLatin1String(statuses[day]);
        ASSERT_TRUE(netControlOf.contains(status)) << statuses[day];
        if (day == 4) {
            const bool alternate =
                std::any_of(r.alternates.begin(), r.alternates.end(),
                            [&](const roster::RosterPost& p) { return p.call == netControlOf[status]; });
            EXPECT_TRUE(alternate) << netControlOf[status].toStdString();
        } else {
            EXPECT_EQ(netControlOf[status], r.netControls[day].call) << statuses[day];
        }
    }
}

TEST(SampleDistribution, BuildIsTheProgramsOwnVersionExactly) {
    // Compared with the version character by character: a line end would announce a newer build.
    EXPECT_EQ(distributionFile("updates/build.txt"), QByteArray(app::kProgramVersion));
}

TEST(SampleDistribution, DateFilesAreShortDatesWithLineEnds) {
    for (const char* path : {"updates/PreambleDate.txt", "updates/InstDate.txt", "updates/dBupdate.txt",
                             "updates/PictureUpdate.txt"}) {
        const QByteArray text = distributionFile(path);
        EXPECT_TRUE(text.endsWith("\r\n")) << path;
        const auto date = platform::parseShortDate(QString::fromLatin1(text), kToday);
        ASSERT_TRUE(date.has_value()) << path << ": " << text.toStdString();
        EXPECT_LE(*date, kToday) << path;
    }
}

TEST(SampleDistribution, TextsAreWindowsTextWithCrLfLineEnds) {
    for (const char* path : {"files/Preamble.txt", "files/QtxInst.txt"}) {
        const QByteArray text = distributionFile(path);
        ASSERT_GT(text.size(), 1000) << path;
        EXPECT_EQ(text.count('\n'), text.count("\r\n")) << path << ": a bare line feed";
        EXPECT_EQ(text.count('\r'), text.count("\r\n")) << path << ": a bare carriage return";
        EXPECT_TRUE(text.endsWith("\r\n")) << path;
        // Windows-1252, not UTF-8: the panel reads the bytes as they are.
        EXPECT_FALSE(text.contains("\xE2\x80")) << path;
        EXPECT_TRUE(platform::fromWindows1252(text).simplified().contains(
            QStringLiteral("Corvalen Section Net"), Qt::CaseInsensitive))
            << path;
    }
}

} // namespace
} // namespace corvalen
