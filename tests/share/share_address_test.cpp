#include "share/share_address.h"

#include <gmock/gmock.h>

namespace corvalen {
namespace {

struct AddressCase {
    const char* text;
    QString host;
    int port = 0;
    bool tls = false;
    QString user;
    QString password;
    QString net;
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.text; }
};

class ShareAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ShareAddressTest, ReadsTheBrokerAndTheNet) {
    const AddressCase& c = GetParam();
    const auto address = share::parseShareAddress(QString::fromUtf8(c.text));
    ASSERT_TRUE(address.ok()) << address.error().toStdString();
    EXPECT_EQ(address->account.host, c.host);
    EXPECT_EQ(address->account.port, c.port);
    EXPECT_EQ(address->account.tls, c.tls);
    EXPECT_EQ(address->account.user, c.user);
    EXPECT_EQ(address->account.password, c.password);
    EXPECT_EQ(address->net, c.net);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareAddressTest,
                         ::testing::Values(AddressCase{"mqtt://broker.example.org/MORNING",
                                                       QStringLiteral("broker.example.org"),
                                                       1883,
                                                       false,
                                                       {},
                                                       {},
                                                       QStringLiteral("MORNING")},
                                           AddressCase{"mqtts://broker.example.org/MORNING",
                                                       QStringLiteral("broker.example.org"),
                                                       8883,
                                                       true,
                                                       {},
                                                       {},
                                                       QStringLiteral("MORNING")},
                                           AddressCase{"MQTT://n0log:s%40cret%3A1@127.0.0.1:1999/evening-net",
                                                       QStringLiteral("127.0.0.1"), 1999, false,
                                                       QStringLiteral("n0log"), QStringLiteral("s@cret:1"),
                                                       QStringLiteral("evening-net")},
                                           AddressCase{"mqtts://ann@[::1]:8884/N",
                                                       QStringLiteral("::1"),
                                                       8884,
                                                       true,
                                                       QStringLiteral("ann"),
                                                       {},
                                                       QStringLiteral("N")}));

class RefusedShareAddressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedShareAddressTest, IsRefusedWithTheTextInTheReason) {
    const auto address = share::parseShareAddress(QString::fromUtf8(GetParam()));
    ASSERT_FALSE(address.ok());
    EXPECT_THAT(address.error().toStdString(), ::testing::HasSubstr(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedShareAddressTest,
                         ::testing::Values("http://broker/MORNING", "mqtt://broker", "mqtt://broker/",
                                           "mqtt:///MORNING", "mqtt://broker/MORNING/extra",
                                           "mqtt://broker/MOR+NING", "mqtt://broker/MORNING?x=1",
                                           "mqtt://broker:99999/MORNING", "broker/MORNING"));

// The reason goes to the status line and the log: a password in the address is masked there.
TEST(RefusedShareAddress, SaysTheAddressWithoutItsPassword) {
    const auto address =
        share::parseShareAddress(QStringLiteral("mqtt://N0LOG:s3cretPW@127.0.0.1:99999/NET"));
    ASSERT_FALSE(address.ok());
    EXPECT_THAT(address.error().toStdString(), ::testing::HasSubstr("mqtt://N0LOG:***@127.0.0.1:99999/NET"));
    EXPECT_THAT(address.error().toStdString(), ::testing::Not(::testing::HasSubstr("s3cretPW")));
}

} // namespace
} // namespace corvalen
