// The database stage against the loopback web server: when the operator is asked, and what a
// download may and may not do to the station database in use.
#include "online/database_backups.h"
#include "roster/roster.h"
#include "run_stages.h"
#include "settings/catalogue.h"
#include "stage_fixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <QDir>
#include <QFileInfo>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvalen::online {
namespace {

const QString kDateFile = QStringLiteral("updates/dBupdate.txt");
const QString kDatabase = QStringLiteral("updates/qtx.dat");
const QString kQuestion = QStringLiteral("THE PROGRAM HAS DETERMINED THAT YOUR DATABASE IS  \r\nOUTDATED. "
                                         "WOULD YOU LIKE THE PROGRAM TO UPDATE YOUR DATABASE?");
const QString kSuccess = QStringLiteral("THE DATABASE UPDATED SUCCESSFULY");
const QString kFailure = QStringLiteral("THE DATABASE UPDATE WAS UNSUCCESSFUL NOTIFY OREN K0OXN");
const QString kDamaged = QStringLiteral("THE DATABASE ON THE SERVER IS DAMAGED - NOT INSTALLED");
const QByteArray kOldDatabase = stationFileOf(14, 'O');
const QByteArray kNewDatabase = stationFileOf(20, 'N');

QString comparedForm(const QDate& day) {
    return day.toString(QStringLiteral("MM/dd/yy"));
}

// A folder nobody may write into, root included: root passes over permission bits, so for root
// the folder is also made immutable. Undone at the end of the test.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString folder) : m_folder(std::move(folder)) {
        (void)QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (writable())
            m_immutable = setImmutable(true);
    }
    ~UnwritableFolder() {
        if (m_immutable)
            (void)setImmutable(false);
        (void)QFile::setPermissions(m_folder,
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool writable() const {
        QFile probe(m_folder + QStringLiteral("probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

private:
    bool setImmutable(bool on) const {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_folder;
    bool m_immutable = false;
};

class DatabaseUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString();
        ASSERT_TRUE(servers.publish(kDateFile, dateFileOf(QDate::currentDate())));
        ASSERT_TRUE(servers.publish(kDatabase, kNewDatabase));
        ASSERT_TRUE(settings::write(profile.settings, settings::kUserName, QStringLiteral("MARTHA")));
    }

    QString run() {
        UpdateFetcher fetcher(profile.transfers, servers.baseUrl());
        return runDatabaseUpdate(profile.services, fetcher, profile.progress);
    }

    QString stationFile() const { return profile.home.folders.stationFile(); }
    // The one backup there is; "" when there is none (or more than one).
    QString backup() const {
        const QStringList files = QDir(profile.home.folders.dbBackupFolder).entryList(QDir::Files);
        return files.size() == 1 ? profile.home.folders.dbBackupFolder + files[0] : QString();
    }

    testing::LoopbackServers servers;
    Profile profile;
};

TEST_F(DatabaseUpdateTest, YesBacksUpTheOldDatabaseAndPutsTheNewOneInPlace) {
    writeDated(stationFile(), kOldDatabase, 2);
    profile.prompts.answers = {platform::Answer::Yes};
    EXPECT_EQ(run(), comparedForm(QDate::currentDate()));

    ASSERT_EQ(profile.prompts.asked.size(), 2u);
    const platform::Message& question = profile.prompts.asked[0];
    EXPECT_EQ(question.title, QStringLiteral("DATABASE UPDATE"));
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(question.icon, platform::Icon::Exclamation);
    EXPECT_EQ(profile.prompts.asked[1].text, kSuccess);

    EXPECT_EQ(readFile(stationFile()), kNewDatabase);
    EXPECT_EQ(readFile(backup()), kOldDatabase);
    EXPECT_EQ(servers.requestLog(), QStringList({kDateFile, kDatabase}));
}

// The local database's age in days before the server's date (nothing: no local database), and
// whether the operator is the maintainer.
struct DateCase {
    const char* name;
    std::optional<int> localAge;
    bool maintainer;
    bool asked;
};

class DatabaseDates : public DatabaseUpdateTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DatabaseDates, TheOperatorIsAskedOnlyWhenTheServersCopyIsNewer) {
    if (GetParam().localAge)
        writeDated(stationFile(), kOldDatabase, *GetParam().localAge);
    if (GetParam().maintainer) {
        ASSERT_TRUE(settings::write(profile.settings, settings::kUserName,
                                    roster::defaultRoster().netControls[0].name));
    }
    // Answered No: the server's date is still the stage's answer.
    EXPECT_EQ(run(), comparedForm(QDate::currentDate()));
    EXPECT_EQ(profile.messages(),
              GetParam().asked ? std::vector<QString>({kQuestion}) : std::vector<QString>());
    // The database is fetched and checked before the operator is asked.
    EXPECT_EQ(servers.requestLog(),
              GetParam().asked ? QStringList({kDateFile, kDatabase}) : QStringList({kDateFile}));
    EXPECT_EQ(readFile(stationFile()), GetParam().localAge ? kOldDatabase : QByteArray("<missing>"));
}

INSTANTIATE_TEST_SUITE_P(, DatabaseDates,
                         ::testing::Values(DateCase{"ServerADayNewer", 1, false, true},
                                           DateCase{"ServerADayNewerForTheMaintainer", 1, true, true},
                                           DateCase{"SameDayForAnotherUser", 0, false, true},
                                           DateCase{"SameDayForTheMaintainer", 0, true, false},
                                           DateCase{"LocalNewer", -1, false, false},
                                           DateCase{"NoLocalDatabase", std::nullopt, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What is not a whole station file is refused before the operator is asked, and said so; the
// database in use and the backups stay as they are.
TEST_F(DatabaseUpdateTest, WhatIsNoWholeStationFileIsRefusedBeforeTheQuestionAndSaidSo) {
    QByteArray controlBytes = kNewDatabase;
    controlBytes[80] = '\n';
    QByteArray mostNotDates;
    for (int i = 0; i < 10; ++i)
        mostNotDates +=
            stations::encodeRecord({QStringLiteral("K1Z%1").arg(i), {}, {}, {}, {}, QStringLiteral("SOON")});
    mostNotDates += kNewDatabase.right(72);
    QByteArray markerTooLate;
    for (int i = 0; i < 1000; ++i)
        markerTooLate += kNewDatabase.left(72);
    markerTooLate += kNewDatabase.right(72);
    const std::pair<const char*, QByteArray> replies[] = {
        {"999 bytes", QByteArray(999, 'n')},
        {"an HTML page with status 200", "<!DOCTYPE html><html>" + QByteArray(2500, ' ') + "</html>"},
        {"cut inside a record", kNewDatabase.left(kNewDatabase.size() - 30)},
        {"no end marker", kNewDatabase.left(kNewDatabase.size() - 72)},
        {"the end marker past record 1000", markerTooLate},
        {"a line end in a record", controlBytes},
        {"most last check-ins no dates", mostNotDates},
        {"404 with its 2 KB page", QByteArray()}};
    for (const auto& [what, reply] : replies) {
        SCOPED_TRACE(what);
        QFile::remove(servers.webRoot() + QLatin1Char('/') + kDatabase);
        if (!reply.isEmpty()) {
            ASSERT_TRUE(servers.publish(kDatabase, reply));
        }
        writeDated(stationFile(), kOldDatabase, 2);
        profile.prompts.asked.clear();
        profile.prompts.answers = {platform::Answer::Yes};
        EXPECT_EQ(run(), comparedForm(QDate::currentDate()));
        EXPECT_EQ(profile.messages(), std::vector<QString>({kDamaged}));
        EXPECT_EQ(readFile(stationFile()), kOldDatabase);
        EXPECT_FALSE(QFileInfo::exists(profile.home.folders.dbBackupFolder));
    }
}

// Six updates in a row, the fourth damaged: that one is refused, five distinct backups are kept
// (the oldest dropped), and any of them can be brought back.
TEST_F(DatabaseUpdateTest, SixUpdatesKeepFiveDistinctBackupsAndAnyComesBack) {
    // A backup from last month, the oldest of all.
    writeDated(stationFile(), stationFileOf(9, 'Z'), 40);
    ASSERT_TRUE(backUpStationFile(profile.home.folders, QDateTime::currentDateTime().addDays(-30)));
    QList<QByteArray> installed{stationFileOf(1, 'A')};
    for (int update = 1; update <= 6; ++update) {
        SCOPED_TRACE(update);
        const QByteArray served =
            update == 4 ? QByteArray("<html>maintenance</html>") : stationFileOf(update + 1, 'A');
        ASSERT_TRUE(servers.publish(kDatabase, served));
        writeDated(stationFile(), installed.last(), 2); // older than the server's date again
        profile.prompts.answers = {platform::Answer::Yes};
        (void)run();
        if (update != 4)
            installed.append(served);
        EXPECT_EQ(readFile(stationFile()), installed.last());
    }
    // Installed: 1 (the first), 2, 3, 4, 6, 7 members; each install backed up the one before it,
    // and last month's backup was dropped for the fifth.
    const std::vector<DatabaseBackup> backups =
        listDatabaseBackups(profile.home.folders, QDate::currentDate());
    ASSERT_EQ(backups.size(), 5u);
    std::vector<int> members;
    for (const DatabaseBackup& b : backups)
        members.push_back(b.memberCount);
    EXPECT_EQ(members, std::vector<int>({6, 4, 3, 2, 1})); // newest first
    // Oldest first: each restore backs up the file in use and so drops the oldest, read by then.
    for (auto b = backups.rbegin(); b != backups.rend(); ++b) {
        const QByteArray kept = readFile(b->path);
        ASSERT_TRUE(restoreDatabaseBackup(profile.home.folders, b->path, QDateTime::currentDateTime()));
        EXPECT_EQ(readFile(stationFile()), kept);
    }
}

TEST_F(DatabaseUpdateTest, AReadOnlyDatabaseFolderKeepsTheOldFileWholeAndSaysSo) {
    writeDated(stationFile(), kOldDatabase, 3);
    const QDate localDate = QFileInfo(stationFile()).lastModified().date();
    UnwritableFolder readOnly(profile.home.folders.versionFolder);
    if (readOnly.writable())
        GTEST_SKIP() << "this file system lets the test write into any folder";
    profile.prompts.answers = {platform::Answer::Yes};

    EXPECT_EQ(run(), comparedForm(localDate));
    EXPECT_EQ(profile.messages(), std::vector<QString>({kQuestion, kFailure}));
    EXPECT_EQ(readFile(stationFile()), kOldDatabase);
    EXPECT_EQ(QDir(profile.home.folders.versionFolder).entryList(QDir::Files),
              QStringList({QStringLiteral("qtx.dat")}));
}

TEST_F(DatabaseUpdateTest, WithoutAServerDateNothingIsAskedAndNoDateIsShown) {
    writeDated(stationFile(), kOldDatabase, 30);
    for (const QByteArray& dateFile : {QByteArray("<html>no date</html>"), QByteArray()}) {
        QFile::remove(servers.webRoot() + QLatin1Char('/') + kDateFile);
        if (!dateFile.isEmpty()) {
            ASSERT_TRUE(servers.publish(kDateFile, dateFile));
        }
        EXPECT_EQ(run(), QString());
    }
    EXPECT_TRUE(profile.prompts.asked.empty());
    EXPECT_EQ(servers.requestLog(), QStringList({kDateFile, kDateFile}));
}

} // namespace
} // namespace corvalen::online
