// Gets against the loopback distribution server: what comes back whole, and what is a failure
// however much of a body the server sends.
#include "served_fixture.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>

namespace corvalen::testing {
namespace {

using platform::TransferOutcome;

class GetTest : public ServedTest {};

// The FTP side's URL of a file under "public_html/", with the account in it.
QUrl ftpUrl(const LoopbackServers& servers, const QString& path) {
    // The account's server URL is the base. User and password go into it so the FTP fetch can log
    // in.
    const platform::FtpAccount account = servers.ftpAccount();
    QUrl url = account.server;
    url.setUserName(account.user);
    url.setPassword(account.password);
    // setPath replaces any path the server URL had, so the file always sits under /public_html/.
    url.setPath(QStringLiteral("/public_html/") + path);
    return url;
}

TEST_F(GetTest, EveryKindOfUrlGivesTheWholeBody) {
    // One published file is fetched three ways: from the web side, as a local file under
    // webRoot(), and over FTP. Each fetch must return all 70,000 bytes.
    const QByteArray bytes = noise(70'000, 1);
    ASSERT_TRUE(servers->publish(QStringLiteral("updates/qtx.dat"), bytes));

    const TransferOutcome web = fetch(servers->url(QStringLiteral("updates/qtx.dat")));
    ASSERT_TRUE(web.ok()) << web.error.toStdString();
    EXPECT_EQ(web.body, bytes);
    // Only the web fetch is checked for status 200; the file and FTP outcomes are checked for body
    // alone.
    EXPECT_EQ(web.status, 200);

    const TransferOutcome file =
        fetch(QUrl::fromLocalFile(servers->webRoot() + QStringLiteral("/updates/qtx.dat")));
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    EXPECT_EQ(file.body, bytes);

    const TransferOutcome ftp = fetch(ftpUrl(*servers, QStringLiteral("updates/qtx.dat")));
    ASSERT_TRUE(ftp.ok()) << ftp.error.toStdString();
    EXPECT_EQ(ftp.body, bytes);
}

TEST_F(GetTest, FiveRedirectsAreFollowed) {
    // With _test/redirect/6 among the failure cases below, this brackets the redirect limit: five
    // are followed, a sixth fails.
    const TransferOutcome outcome = fetch(servers->url(QStringLiteral("_test/redirect/5")));
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.body, QByteArray("arrived"));
}

// A reply that is not the file asked for never reaches the caller as content.
struct FailureCase {
    const char* name;
    const char* path;   // relative to the web side; "file:" for a missing local file
    const char* reason; // part of the error text
    // Expected TransferOutcome::status. It is the last HTTP or FTP reply code, or 0 where no
    // server answered, as for the local file and the address with no scheme.
    long status;
};

// Runs IsAFailureWithItsReason once for each FailureCase listed in INSTANTIATE_TEST_SUITE_P below.
class GetFailureTest : public GetTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GetFailureTest, IsAFailureWithItsReason) {
    const FailureCase& c = GetParam();
    // The web URL is built first. The three marker paths "file:", "ftp:" and "no scheme" then
    // replace it.
    QUrl url = servers->url(QString::fromLatin1(c.path));
    if (QByteArray(c.path) == "file:")
        url = QUrl::fromLocalFile(servers->webRoot() + QStringLiteral("/updates/none.txt"));
    if (QByteArray(c.path) == "ftp:")
        url = ftpUrl(*servers, QStringLiteral("updates/none.txt"));
    if (QByteArray(c.path) == "no scheme") // a path below an empty server address
        url = QUrl().resolved(QUrl(QStringLiteral("files/ncdb.txt")));
    const TransferOutcome outcome = fetch(url);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.body.isEmpty());
    // Every error opens with "cannot get " and the URL shown without its password, so an FTP
    // password never appears in the error text.
    EXPECT_TRUE(
        outcome.error.startsWith(QStringLiteral("cannot get ") + url.toDisplayString(QUrl::RemovePassword)))
        << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(QString::fromLatin1(c.reason))) << outcome.error.toStdString();
    EXPECT_EQ(outcome.status, c.status);
}

// The last argument names each instance by its name field, so a failure reads as
// Replies/GetFailureTest.redirect_loop.
INSTANTIATE_TEST_SUITE_P(
    Replies, GetFailureTest,
    ::testing::Values(FailureCase{"missing_file", "updates/none.txt", "the server answered 404", 404},
                      FailureCase{"error_page", "_test/status/500", "the server answered 500", 500},
                      FailureCase{"redirect_without_location", "_test/status/301", "the server answered 301",
                                  301},
                      FailureCase{"redirect_loop", "_test/loop", "Maximum (5) redirects", 302},
                      FailureCase{"six_redirects", "_test/redirect/6", "Maximum (5) redirects", 302},
                      FailureCase{"missing_local_file", "file:", "none.txt", 0},
                      FailureCase{"missing_ftp_file", "ftp:", "The file does not exist", 550},
                      FailureCase{"no_scheme", "no scheme", "not an http, https, ftp or file address", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GetTest, FiftyMegabytesArriveWholeWithProgress) {
    // 50 << 20 is 52,428,800 bytes.
    const QByteArray bytes = noise(50 << 20, 2);
    ASSERT_TRUE(servers->publish(QStringLiteral("files/big.bin"), bytes));

    platform::CurlTransfers transfers;
    const auto transfer = transfers.get(servers->url(QStringLiteral("files/big.bin")));
    // Each report is (done, total) as the progress signal gave it.
    std::vector<std::pair<qint64, qint64>> reports;
    QObject::connect(transfer.get(), &platform::Transfer::progress,
                     [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
    // waitFor must let queued progress signals reach the lambda while it blocks, or reports stays
    // empty.
    const TransferOutcome outcome = platform::waitFor(*transfer);

    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.body == bytes);
    ASSERT_FALSE(reports.empty());
    // The last report must be (52,428,800, 52,428,800): the total was known, and progress reached
    // the whole body.
    EXPECT_EQ(reports.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    // Pairs sort by done, then by total, so sorted means done never went back.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

TEST_F(GetTest, WaitForAfterTheFinishGivesTheOutcome) {
    ASSERT_TRUE(servers->publish(QStringLiteral("updates/build.txt"), "7.8.4"));
    platform::CurlTransfers transfers;
    const auto transfer = transfers.get(servers->url(QStringLiteral("updates/build.txt")));
    bool finished = false;
    QObject::connect(transfer.get(), &platform::Transfer::finished, [&] { finished = true; });
    // waitFor is called only after finished has fired. It must then give the stored outcome
    // instead of waiting for a signal already sent.
    ASSERT_TRUE(waitUntil([&] { return finished; }));

    EXPECT_EQ(platform::waitFor(*transfer).body, QByteArray("7.8.4")); // returns, does not wait for ever
}

} // namespace
} // namespace corvalen::testing
