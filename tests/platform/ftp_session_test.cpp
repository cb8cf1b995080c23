// FTP sessions against the loopback distribution server: what is stored in "public_html/updates/"
// is what the web side serves from "updates/".
#include "served_fixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace corvalen::testing {
namespace {

using platform::FtpPut;
using platform::TransferOutcome;

class FtpSessionTest : public ServedTest {
protected:
    void SetUp() override {
        ServedTest::SetUp();
        ASSERT_TRUE(m_local.isValid());
    }

    QString localFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_local.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // Runs the session; `steps` gets each operation's text in the order they went out.
    TransferOutcome put(const platform::FtpAccount& account, const QString& folder,
                        std::vector<FtpPut> files) {
        platform::CurlTransfers transfers;
        const auto transfer = transfers.putFiles(account, folder, std::move(files));
        QObject::connect(transfer.get(), &platform::Transfer::step,
                         [this](const QString& operation) { steps << operation; });
        QObject::connect(transfer.get(), &platform::Transfer::progress,
                         [this](qint64 done, qint64) { lastDone = done; });
        return platform::waitFor(*transfer);
    }

    QTemporaryDir m_local;
    QStringList steps;
    qint64 lastDone = -1;
};

// The names as the upload gives them: a blank before "qtx.dat" shows in the operation's text only.
TEST_F(FtpSessionTest, StoredFilesComeBackOverTheWeb) {
    const QByteArray database = noise(72 * 40, 3);
    const QByteArray stamp("12/12/2026\r\n");
    const QString databasePath = localFile(QStringLiteral("qtx.dat"), database);
    const QString stampPath = localFile(QStringLiteral("dBupdate.txt"), stamp);

    const TransferOutcome outcome =
        put(servers->ftpAccount(), QStringLiteral("public_html/updates/"),
            {{databasePath, QStringLiteral(" qtx.dat")}, {stampPath, QStringLiteral("dBupdate.txt")}});

    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(steps, QStringList({QStringLiteral("CD  public_html/updates/"),
                                  QStringLiteral("PUT ") + databasePath + QStringLiteral("  qtx.dat"),
                                  QStringLiteral("PUT ") + stampPath + QStringLiteral(" dBupdate.txt"),
                                  QStringLiteral("CLOSE")}));
    EXPECT_EQ(lastDone, database.size() + stamp.size());
    EXPECT_TRUE(fetch(servers->url(QStringLiteral("updates/qtx.dat"))).body == database);
    EXPECT_EQ(fetch(servers->url(QStringLiteral("updates/dBupdate.txt"))).body, stamp);
}

// The first failure ends the session: no later operation is tried, no later file stored.
struct SessionFailure {
    const char* name;
    const char* password; // nullptr: the right one
    const char* folder;
    bool firstFileMissing;
    int stepsSeen;
    const char* failedOperation; // "%1": the missing local file
};

class FtpFailureTest : public FtpSessionTest, public ::testing::WithParamInterface<SessionFailure> {};

TEST_P(FtpFailureTest, EndsTheSession) {
    const SessionFailure& c = GetParam();
    platform::FtpAccount account = servers->ftpAccount();
    if (c.password)
        account.password = QString::fromLatin1(c.password);
    const QString missing = m_local.filePath(QStringLiteral("gone.dat"));
    const QString present = localFile(QStringLiteral("present.txt"), "stamp\r\n");
    const QString remote = QStringLiteral("after-") + QString::fromLatin1(c.name) + QStringLiteral(".txt");
    std::vector<FtpPut> files{{c.firstFileMissing ? missing : present, QStringLiteral("first.dat")},
                              {present, remote}};

    const TransferOutcome outcome = put(account, QString::fromLatin1(c.folder), files);

    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(steps.size(), c.stepsSeen) << steps.join(QLatin1Char('|')).toStdString();
    QString operation = QString::fromLatin1(c.failedOperation);
    operation.replace(QStringLiteral("%1"), missing);
    EXPECT_TRUE(outcome.error.startsWith(operation + QStringLiteral(" failed on ftp://")))
        << outcome.error.toStdString();
    EXPECT_FALSE(QFile::exists(servers->webRoot() + QStringLiteral("/updates/") + remote));
}

INSTANTIATE_TEST_SUITE_P(Sessions, FtpFailureTest,
                         ::testing::Values(SessionFailure{"wrong_password", "wrong", "public_html/updates/",
                                                          false, 1, "CD  public_html/updates/"},
                                           SessionFailure{"missing_folder", nullptr, "public_html/nowhere/",
                                                          false, 1, "CD  public_html/nowhere/"},
                                           SessionFailure{"missing_local_file", nullptr,
                                                          "public_html/updates/", true, 2,
                                                          "PUT %1 first.dat"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvalen::testing
