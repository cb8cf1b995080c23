// Positions joining a broker that wants TLS and a password: the right account shares; a wrong
// password or a certificate nobody here trusts is told in words, and the position logs on offline.
#include "share/share_client.h"
#include "share_samples.h"
#include "support/mosquitto_broker.h"
#include "support/slow_proxy.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QElapsedTimer>

namespace corvalen {
namespace {

using namespace corvalen::testing;
using ::testing::HasSubstr;

enum class Trust { BrokersCa, OtherCa, SystemStore };

class ShareTlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(broker.start(), QString()); }

    share::ShareClient& position(const QString& name, const QString& password, Trust trust, int port = 0) {
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port != 0 ? port : broker.port();
        account.tls = true;
        account.user = QStringLiteral("N0LOG");
        account.password = password;
        account.caFile = trust == Trust::BrokersCa ? broker.caFile()
                         : trust == Trust::OtherCa ? broker.otherCaFile()
                                                   : QString();
        clients.push_back(std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("MORNING"), kShareDay, name, QString(), {}}));
        return *clients.back();
    }

    MosquittoBroker broker{
        BrokerSecurity{true, QStringLiteral("N0LOG"), QStringLiteral("s3cret pass"), {}, 0, {}, {}}};
    std::vector<std::unique_ptr<share::ShareClient>> clients;
};

TEST_F(ShareTlsTest, PositionsWithTheRightAccountAndCaFileShareOverTls) {
    share::ShareClient& a = position(QStringLiteral("A"), QStringLiteral("s3cret pass"), Trust::BrokersCa);
    share::ShareClient& b = position(QStringLiteral("B"), QStringLiteral("s3cret pass"), Trust::BrokersCa);
    ASSERT_TRUE(a.start().ok());
    ASSERT_TRUE(b.start().ok());
    ASSERT_TRUE(waitUntil([&] { return a.status().positions == 2 && b.status().positions == 2; }));

    a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    ASSERT_TRUE(waitUntil([&] { return b.merged() == a.merged() && a.status().waiting == 0; }));
    ASSERT_EQ(b.merged().lines.size(), 1u);
    EXPECT_EQ(b.merged().lines.front().line.call, QStringLiteral("K1ABC"));
    EXPECT_EQ(a.status().problem, QString());
}

TEST_F(ShareTlsTest, AHandshakeOverASlowLinkNeverHoldsUpTheStartOrACheckIn) {
    const int delayMs = 1000; // every byte, either way: the handshake alone takes seconds
    SlowProxy slow(broker.port(), delayMs);
    ASSERT_EQ(slow.error(), QString());
    share::ShareClient& a =
        position(QStringLiteral("A"), QStringLiteral("s3cret pass"), Trust::BrokersCa, slow.port());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(a.start().ok());
    a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    // Setting up TLS is work of this thread (tens of milliseconds on a busy machine); a wait for
    // the broker's first answer would be the relay's whole delay at least.
    EXPECT_LT(clock.elapsed(), delayMs / 2);
    EXPECT_FALSE(a.status().connected);
    EXPECT_EQ(a.merged().lines.size(), 1u);

    ASSERT_TRUE(waitUntil([&] { return a.status().connected && a.status().waiting == 0; }));
    EXPECT_EQ(a.status().problem, QString());
}

struct Refusal {
    const char* name;
    const char* password;
    Trust trust;
    const char* problem;
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

class ShareTlsRefusalTest : public ShareTlsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ShareTlsRefusalTest, IsToldInWordsAndThePositionLogsOnOffline) {
    const Refusal& r = GetParam();
    share::ShareClient& a = position(QStringLiteral("A"), QString::fromUtf8(r.password), r.trust);
    ASSERT_TRUE(a.start().ok());
    a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));

    ASSERT_TRUE(waitUntil([&] { return !a.status().problem.isEmpty(); }));
    EXPECT_THAT(a.status().problem.toStdString(), HasSubstr(r.problem));
    EXPECT_FALSE(a.status().connected);
    EXPECT_EQ(a.status().waiting, 1);
    ASSERT_EQ(a.merged().lines.size(), 1u); // the check-in stands here all the same

    // Told once, and it stays told: the refusal's own disconnect does not hide it.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_THAT(a.status().problem.toStdString(), HasSubstr(r.problem));
    EXPECT_FALSE(a.status().connected);
}

INSTANTIATE_TEST_SUITE_P(
    Broker, ShareTlsRefusalTest,
    ::testing::Values(Refusal{"WrongPassword", "guess", Trust::BrokersCa,
                              "the broker refused the user name or password"},
                      Refusal{"CertificateOfAnotherCa", "s3cret pass", Trust::OtherCa,
                              "the broker's certificate is not trusted"},
                      Refusal{"SystemStoreDoesNotKnowTheCa", "s3cret pass", Trust::SystemStore,
                              "the broker's certificate is not trusted"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvalen
