/*
 * Checks the reply-reading helpers of the lookup code using inline reply strings, so no network is
 * involved. tagValue takes the text of the first element with a given name and decodes its
 * entities, and replyText turns raw reply bytes into text. panelFill shapes a LookupReply into the
 * call, name and city shown on the panel. parseLoginReply and parseLookupReply read each service's
 * replies into a key, fields, error text and the sessionLost flag.
 */
#include "lookup/lookup_replies.h"

#include <gtest/gtest.h>
#include <ostream>

namespace corvalen::lookup {
namespace {

using Opt = std::optional<QString>;

// A null pointer gives no value, but an empty string gives a present, empty value; the cases below
// rely on this to tell a missing tag from an empty one.
Opt q(const char* text) {
    return text ? Opt(QString::fromUtf8(text)) : std::nullopt;
}

TEST(LookupReplies, TagValuesAreTheFirstOccurrenceUpToItsEnd) {
    // The text holds a repeated tag, the same name in another letter case, an empty element, an
    // entity mix and an element that is opened but never closed.
    const QString text =
        QStringLiteral("<a><call>W9XYZ</call><call>K1AB</call><Call>X</Call><state></state>"
                       "<fname>Tom &amp; Jerry &lt;3 &#233;&#xE9; &bogus; a&b</fname><addr2>open");
    // "call" occurs twice, and the first one, W9XYZ, wins over K1AB.
    EXPECT_EQ(tagValue(text, QStringLiteral("call")), q("W9XYZ"));
    EXPECT_EQ(tagValue(text, QStringLiteral("Call")), q("X")); // letter case counts
    // An empty element yields an empty value, not "no value".
    EXPECT_EQ(tagValue(text, QStringLiteral("state")), q(""));
    // Decimal (&#233;) and hex (&#xE9;) references both become é, and &amp; and &lt; are decoded,
    // while an unknown name and a bare & stay exactly as written.
    EXPECT_EQ(tagValue(text, QStringLiteral("fname")), q("Tom & Jerry <3 éé &bogus; a&b"));
    EXPECT_EQ(tagValue(text, QStringLiteral("addr2")), std::nullopt); // never closed
    EXPECT_EQ(tagValue(text, QStringLiteral("zip")), std::nullopt);
    // A zero code point, a surrogate, a value above the Unicode range and &amp without its
    // semicolon are all left as literal text rather than turned into characters.
    EXPECT_EQ(decodeEntities(QStringLiteral("&#0;&#xD800;&#x110000;&amp")),
              QStringLiteral("&#0;&#xD800;&#x110000;&amp"));
}

// Valid UTF-8 is read as UTF-8. The second reply has bytes that are not valid UTF-8, so it is read
// as Windows-1252 and both the 0xE9 and 0x80 bytes come out as letters.
TEST(LookupReplies, RepliesThatAreNotUtf8AreReadAsWindows1252) {
    EXPECT_EQ(replyText(QByteArray("Jos\xC3\xA9")), QString::fromUtf8("José"));
    EXPECT_EQ(replyText(QByteArray("Jos\xE9 \x80")), QString::fromUtf8("José €"));
}

// The raw reply fields as nullable C strings (null means the field is missing), followed by the
// panel name and city each row expects.
struct FillCase {
    const char* fname;
    const char* town;
    const char* state;
    Opt name;
    Opt city;
};

// googletest calls this to show a failing parameter; it prints "(none)" for missing fields instead
// of streaming a null pointer.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << (c.fname ? c.fname : "(none)") << " / " << (c.town ? c.town : "(none)") << " / "
        << (c.state ? c.state : "(none)");
}

class PanelFillRules : public ::testing::TestWithParam<FillCase> {};

// The call passes through unchanged. The name is the first word upper-cased, so "FRED L" gives
// FRED, and an empty first name gives no name. The city is built from the town and state,
// upper-cased, with missing or empty parts dropped.
TEST_P(PanelFillRules, NameIsTheFirstWordAndCityTheTownWithItsState) {
    const FillCase& c = GetParam();
    LookupReply reply;
    reply.call = QStringLiteral("W9XYZ");
    reply.firstName = q(c.fname);
    reply.town = q(c.town);
    reply.state = q(c.state);
    const PanelFill fill = panelFill(reply);
    EXPECT_EQ(fill.call, q("W9XYZ"));
    EXPECT_EQ(fill.name, c.name);
    EXPECT_EQ(fill.city, c.city);
}

// The second row expects JACKSON alone although a state is given, so the state is not joined for
// every value. A town with no state gives the town, and a state with no town gives the state.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelFillRules,
    ::testing::Values(FillCase{"FRED L", "Phoenix", "AZ", q("FRED"), q("PHOENIX AZ")},
                      FillCase{"fred", "Jackson", "MS", q("FRED"), q("JACKSON")},
                      FillCase{nullptr, "Omaha", "NE", std::nullopt, q("OMAHA NE")},
                      FillCase{"", "Omaha", "", std::nullopt, q("OMAHA")},
                      FillCase{"Ann", "Omaha", nullptr, q("ANN"), q("OMAHA")},
                      FillCase{"Ann", nullptr, "NE", q("ANN"), q("NE")},
                      FillCase{"Ann", nullptr, nullptr, q("ANN"), std::nullopt},
                      // Letters the station file has no byte for become "?"; its own stay.
                      FillCase{"Łukasz", "Gdańsk", nullptr, q("?UKASZ"), q("GDA?SK")},
                      FillCase{"Zoë", "Town & Country", "", q("ZOË"), q("TOWN & COUNTRY")}));

TEST(LookupReplies, QrzRepliesAsTheServiceSendsThem) {
    const LoginReply ok =
        parseLoginReply(Service::Qrz, "<?xml version=\"1.0\" ?><QRZDatabase "
                                      "version=\"1.34\"><Session><Key>2331uf894c4bd29f3923f3bacf02c532d7bd9"
                                      "</Key><Count>123</Count></Session></QRZDatabase>");
    // The key comes from the Key element; the Count beside it does not affect the result.
    EXPECT_EQ(ok.key, q("2331uf894c4bd29f3923f3bacf02c532d7bd9"));
    const LoginReply refused = parseLoginReply(
        Service::Qrz, "<QRZDatabase><Session><Error>Username/password incorrect </Error></Session>");
    EXPECT_EQ(refused.key, std::nullopt);
    // The error text is kept verbatim, including its trailing space.
    EXPECT_EQ(refused.error, QStringLiteral("Username/password incorrect "));

    // The town is read from addr2. The Session element in the same reply does not make it an
    // error.
    const LookupReply found = parseLookupReply(
        Service::Qrz,
        "<QRZDatabase><Callsign><call>AA7BQ</call><fname>FRED L</fname><name>LLOYD</name><addr2>Phoenix"
        "</addr2><state>AZ</state></Callsign><Session><Key>k</Key></Session></QRZDatabase>");
    EXPECT_EQ(found.error, std::nullopt);
    EXPECT_EQ(found.call, q("AA7BQ"));
    EXPECT_EQ(found.firstName, q("FRED L"));
    EXPECT_EQ(found.town, q("Phoenix"));
    EXPECT_EQ(found.state, q("AZ"));

    const LookupReply notFound =
        parseLookupReply(Service::Qrz, "<Session><Error>Not found: W9ZZZ</Error><Key>k</Key></Session>");
    // "Not found" is an error that keeps the session; only "Session Timeout" sets sessionLost.
    EXPECT_EQ(notFound.error, q("Not found: W9ZZZ"));
    EXPECT_FALSE(notFound.sessionLost);
    EXPECT_TRUE(
        parseLookupReply(Service::Qrz, "<Session><Error>Session Timeout</Error></Session>").sessionLost);
}

TEST(LookupReplies, HamQthRepliesAsTheServiceSendsThem) {
    const LoginReply ok = parseLoginReply(
        Service::HamQth,
        "<HamQTH version=\"2.7\"><session><session_id>09b0ae90</session_id></session></HamQTH>");
    EXPECT_EQ(ok.key, q("09b0ae90"));
    EXPECT_EQ(
        parseLoginReply(Service::HamQth, "<session><error>Wrong user name or password</error></session>").key,
        std::nullopt);

    // The call is upper-cased. The name comes from nick and the town from adr_city, which wins
    // over qth; the state comes from us_state.
    const LookupReply found = parseLookupReply(
        Service::HamQth,
        "<HamQTH><search><callsign>ok2cqr</callsign><nick>Petr</nick><qth>Neratovice</qth>"
        "<adr_name>Petr Hlozek</adr_name><adr_city>Praha</adr_city><us_state>NY</us_state></search>");
    EXPECT_EQ(found.call, q("OK2CQR"));
    EXPECT_EQ(found.firstName, q("Petr"));
    EXPECT_EQ(found.town, q("Praha"));
    EXPECT_EQ(found.state, q("NY"));
    // Without a nickname and a postal town, the name on the address and the QTH stand in.
    const LookupReply sparse = parseLookupReply(
        Service::HamQth, "<search><callsign>ok2cqr</callsign><nick></nick><qth>Neratovice</qth>"
                         "<adr_name>Petr Hlozek</adr_name></search>");
    EXPECT_EQ(sparse.firstName, q("Petr Hlozek"));
    EXPECT_EQ(sparse.town, q("Neratovice"));

    const LookupReply expired = parseLookupReply(
        Service::HamQth, "<session><error>Session does not exist or expired</error></session>");
    EXPECT_EQ(expired.error, q("Session does not exist or expired"));
    // Only this expiry text marks the session as lost; "Callsign not found" leaves it alone.
    EXPECT_TRUE(expired.sessionLost);
    EXPECT_FALSE(parseLookupReply(Service::HamQth, "<session><error>Callsign not found</error></session>")
                     .sessionLost);
}

} // namespace
} // namespace corvalen::lookup
