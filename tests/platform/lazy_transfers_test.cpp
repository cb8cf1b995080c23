// The program's transfers: file URLs read without libcurl, the rest through the network
// transfers' module, loaded at the first network transfer; and what a missing module leaves.
#include "platform/lazy_transfers.h"
#include "served_fixture.h"

#include <QDir>
#include <QFile>

namespace corvalen::testing {
namespace {

using platform::LazyTransfers;
using platform::TransferOutcome;

const QString kModule = QStringLiteral(CORVALEN_TRANSFERS_MODULE);
const QString kNoModule = QStringLiteral("/nonexistent/libcorvalen_transfers.so");

TransferOutcome fetchWith(platform::Transfers& transfers, const QUrl& url,
                          const platform::TransferLimits& limits = {}) {
    const auto transfer = transfers.get(url, limits);
    return platform::waitFor(*transfer);
}

class LazyTransfersTest : public ServedTest {
protected:
    QUrl localUrl(const QString& path) const {
        return QUrl::fromLocalFile(servers->webRoot() + QLatin1Char('/') + path);
    }
};

TEST_F(LazyTransfersTest, EveryKindOfUrlGivesTheWholeBodyThroughTheModule) {
    const QByteArray bytes = noise(3 << 20, 5); // more than one block of the local read
    ASSERT_TRUE(servers->publish(QStringLiteral("updates/qtx.dat"), bytes));
    LazyTransfers transfers({kNoModule, kModule});

    std::vector<std::pair<qint64, qint64>> reports;
    const auto local = transfers.get(localUrl(QStringLiteral("updates/qtx.dat")));
    QObject::connect(local.get(), &platform::Transfer::progress,
                     [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
    const TransferOutcome file = platform::waitFor(*local);
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    EXPECT_TRUE(file.body == bytes);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));

    const TransferOutcome web = fetchWith(transfers, servers->url(QStringLiteral("updates/qtx.dat")));
    ASSERT_TRUE(web.ok()) << web.error.toStdString();
    EXPECT_TRUE(web.body == bytes);
    EXPECT_EQ(web.status, 200);

    const TransferOutcome missing = fetchWith(transfers, servers->url(QStringLiteral("updates/none.txt")));
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("the server answered 404")))
        << missing.error.toStdString();
}

// The local read fails where libcurl's file transfer fails, in the same shape of words; a folder,
// which libcurl gives as an empty body, is no file either.
struct LocalCase {
    const char* name;
    const char* path;   // below the web root; "//elsewhere" for another host
    qint64 maxBody;     // the body limit
    const char* reason; // part of the error text of the local read
    bool libcurlFailsToo = true;
};

class LocalFailureTest : public LazyTransfersTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalFailureTest, FailsAsLibcurlDoes) {
    const LocalCase& c = GetParam();
    ASSERT_TRUE(servers->publish(QStringLiteral("updates/big.txt"), QByteArray(5000, 'x')));
    QUrl url = localUrl(QString::fromLatin1(c.path));
    if (QByteArray(c.path) == "//elsewhere")
        url = QUrl(QStringLiteral("file://elsewhere/updates/big.txt"));
    platform::TransferLimits limits;
    limits.maxBodyBytes = c.maxBody;

    LazyTransfers lazy({kNoModule}); // a file URL needs no module
    platform::CurlTransfers curl;
    const TransferOutcome local = fetchWith(lazy, url, limits);
    const TransferOutcome linked = fetchWith(curl, url, limits);

    const QString start = QStringLiteral("cannot get ") + url.toDisplayString();
    for (const TransferOutcome* outcome : {&local, &linked}) {
        if (outcome == &linked && !c.libcurlFailsToo)
            continue;
        EXPECT_FALSE(outcome->ok());
        EXPECT_TRUE(outcome->body.isEmpty());
        EXPECT_TRUE(outcome->error.startsWith(start)) << outcome->error.toStdString();
        EXPECT_FALSE(outcome->serverUnreachable);
    }
    EXPECT_TRUE(local.error.contains(QString::fromLatin1(c.reason))) << local.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, LocalFailureTest,
    ::testing::Values(LocalCase{"missing", "updates/none.txt", 1000000, "none.txt"},
                      LocalCase{"folder", "updates", 1000000, "it is a folder", false},
                      LocalCase{"longer_than_the_limit", "updates/big.txt", 4999, "longer than 4999 bytes"},
                      LocalCase{"another_host", "//elsewhere", 1000000, "not on this computer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LazyTransfersTest, WithoutTheModuleNetworkTransfersFailSayingWhyAndFilesStillArrive) {
    ASSERT_TRUE(servers->publish(QStringLiteral("updates/build.txt"), "7.8.4"));
    LazyTransfers transfers({kNoModule});

    const QUrl web = servers->url(QStringLiteral("updates/build.txt"));
    const TransferOutcome got = fetchWith(transfers, web);
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.error.startsWith(QStringLiteral("cannot get ") + web.toDisplayString() +
                                     QStringLiteral(": the network transfers cannot be loaded (")))
        << got.error.toStdString();
    EXPECT_TRUE(got.error.contains(kNoModule)) << got.error.toStdString();

    QStringList steps;
    const auto upload = transfers.putFiles(servers->ftpAccount(), QStringLiteral("public_html/updates/"), {});
    QObject::connect(upload.get(), &platform::Transfer::step, [&](const QString& step) { steps << step; });
    const TransferOutcome put = platform::waitFor(*upload);
    EXPECT_TRUE(put.error.startsWith(QStringLiteral("CD  public_html/updates/ failed on ")))
        << put.error.toStdString();
    EXPECT_EQ(steps, QStringList{QStringLiteral("CD  public_html/updates/")});

    EXPECT_EQ(fetchWith(transfers, localUrl(QStringLiteral("updates/build.txt"))).body, QByteArray("7.8.4"));
}

} // namespace
} // namespace corvalen::testing
