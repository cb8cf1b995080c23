// The database stage against the loopback web server: when the operator is asked, and what a
// download may and may not do to the station database in use.
#include "run_stages.h"
#include "roster/roster.h"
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
const QByteArray kOldDatabase(14 * 72, 'o');
const QByteArray kNewDatabase(20 * 72, 'n');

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
    QString backup() const { return profile.home.folders.dbBackupFolder + QStringLiteral("qtx.dat"); }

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
    EXPECT_EQ(profile.progress.shown, std::vector<bool>({false, true})); // out of the question's way

    EXPECT_EQ(readFile(stationFile()), kNewDatabase);
    EXPECT_EQ(readFile(backup()), kOldDatabase);
    EXPECT_EQ(readFile(profile.home.folders.transferFolder + QStringLiteral("qtx.dat")), kNewDatabase);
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
    EXPECT_EQ(servers.requestLog(), QStringList({kDateFile}));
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

TEST_F(DatabaseUpdateTest, AnErrorPageOrAStumpReplacesNothingAndSaysNothing) {
    const std::pair<const char*, QByteArray> replies[] = {{"999 bytes", QByteArray(999, 'n')},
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
        EXPECT_EQ(profile.messages(), std::vector<QString>({kQuestion}));
        EXPECT_EQ(readFile(stationFile()), kOldDatabase);
        EXPECT_FALSE(QFileInfo::exists(backup()));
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
