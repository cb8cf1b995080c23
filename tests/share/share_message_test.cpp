/*
 * Checks the wire format of shared changes, summaries and the index. Each change kind is encoded,
 * published under its own topic and parsed back unchanged, and its bytes are pinned to one exact
 * JSON form. Hostile topics and payloads are each refused with their own DropReason; most of those
 * payloads come from checkInWith, which edits one field of a valid check-in. Every parse is judged
 * against the MORNING net on kShareDay, and no broker is involved.
 */
#include "share_samples.h"

#include <gmock/gmock.h>

namespace corvalen {
namespace {

using share::DropReason;
using namespace corvalen::testing;

// Every parse here is judged against net MORNING on kShareDay, so payloads or topics naming
// another net or date count as foreign.
const share::ParseContext kContext{QStringLiteral("MORNING"), kShareDay};

// Encodes the message and parses it under the topic topicOf gives it, so a drop can only come from
// the message's own contents, never from a topic that disagrees with it.
share::Parsed parseAt(const share::ShareMessage& m) {
    return share::parseMessage(share::topicOf(m), share::encodeMessage(m), kContext);
}

TEST(ShareMessageTest, EveryKindOfChangeReadsBackAsWritten) {
    // Covers a check-in, a take-back with a seen map, and a restart both with and without a seen
    // map, so an empty map must survive the round trip too.
    for (const share::ShareChange& change :
         {checkInOf(QStringLiteral("K1ABC")),
          takeBackOf(QStringLiteral("W1AW"), 3, {{QStringLiteral("W1AW"), 3}}), restartOf(),
          restartOf({{QStringLiteral("N0LOG"), 6}, {QStringLiteral("W1AW"), 12}})}) {
        share::ShareMessage m = shareMessage(QStringLiteral("N0LOG"), 7, shareTime(7, 4), change);
        // The order differs from the making time, so equality below only holds if both fields
        // travel separately.
        m.orderMs = shareTime(9, 0); // ordered after a change from a clock ahead
        const share::Parsed parsed = parseAt(m);
        ASSERT_TRUE(parsed.message) << parsed.detail.toStdString();
        // Compares the whole message, so any field the encoder drops or the parser defaults fails
        // here.
        EXPECT_EQ(*parsed.message, m);
    }
}

// The bytes on the wire: keys sorted, no spaces, texts in UTF-8 with JSON's escapes. Other
// positions compare these bytes (a conflict keeps the message whose bytes sort first).
TEST(ShareMessageTest, EveryKindIsWrittenAsTheSameBytes) {
    // A quote, a backslash, a non-ASCII letter and a tab in the name exercise JSON escapes and
    // UTF-8 output.
    share::ShareChange odd = checkInOf(QStringLiteral("K1ABC"), QStringLiteral("O\"NE\\IL \u00c5SA\t"));
    const struct {
        share::ShareChange change;
        const char* bytes;
    } cases[] = {
        {checkInOf(QStringLiteral("K1ABC")),
         R"({"change":"checkin","date":"2026-03-05","line":{"birthday":"","call":"K1ABC","city":"TOWN ME","name":"ANN","status":""},"net":"MORNING","order":TIME,"position":"N0LOG","seq":7,"time":TIME,"v":2})"},
        {odd,
         R"({"change":"checkin","date":"2026-03-05","line":{"birthday":"","call":"K1ABC","city":"TOWN ME","name":"O\"NE\\IL )"
         "\xc3\x85"
         R"(SA\t","status":""},"net":"MORNING","order":TIME,"position":"N0LOG","seq":7,"time":TIME,"v":2})"},
        {takeBackOf(QStringLiteral("W1AW"), 3, {{QStringLiteral("W1AW"), 3}, {QStringLiteral("N0LOG"), 6}}),
         R"({"change":"takeback","date":"2026-03-05","net":"MORNING","of":{"position":"W1AW","seq":3},"order":TIME,"position":"N0LOG","seen":{"N0LOG":6,"W1AW":3},"seq":7,"time":TIME,"v":2})"},
        {restartOf(),
         R"({"change":"restart","date":"2026-03-05","net":"MORNING","order":TIME,"position":"N0LOG","seen":{},"seq":7,"time":TIME,"v":2})"},
    };
    const qint64 time = shareTime(7, 4);
    for (const auto& c : cases) {
        // A single TIME marker fills both "order" and "time", so in these cases the order equals
        // the making time.
        const QByteArray expected = QByteArray(c.bytes).replace("TIME", QByteArray::number(time));
        EXPECT_EQ(
            share::encodeMessage(shareMessage(QStringLiteral("N0LOG"), 7, time, c.change)).toStdString(),
            expected.toStdString());
    }
}

TEST(ShareMessageTest, TheTopicNamesNetPositionDayAndSequence) {
    // Topic segments run net, position, ISO date, then the sequence number, or "summary" in place
    // of it for a summary.
    EXPECT_EQ(share::topicOf(shareMessage(QStringLiteral("N0LOG"), 12, shareTime(7, 0), restartOf())),
              QStringLiteral("corvalen/MORNING/N0LOG/2026-03-05/12"));
    EXPECT_EQ(share::summaryTopicOf(QStringLiteral("MORNING"), QStringLiteral("N0LOG"), kShareDay),
              QStringLiteral("corvalen/MORNING/N0LOG/2026-03-05/summary"));
}

TEST(ShareMessageTest, ASummaryReadsBackAsWrittenAndIsCheckedLikeAChange) {
    // The encoded bytes below show the arguments landing as last 20, traffic -3 and rev 1120; a
    // negative traffic encodes as is.
    const share::ShareSummary s = summaryOf(QStringLiteral("N0LOG"), 20, -3, 1120);
    const QString topic = share::summaryTopicOf(s.net, s.position, s.date);
    EXPECT_EQ(
        share::encodeSummary(s).toStdString(),
        R"({"date":"2026-03-05","last":20,"net":"MORNING","position":"N0LOG","rev":1120,"traffic":-3,"v":2})");
    const share::ParsedSummary parsed = share::parseSummary(topic, share::encodeSummary(s), kContext);
    ASSERT_TRUE(parsed.summary) << parsed.detail.toStdString();
    EXPECT_EQ(*parsed.summary, s);
    share::ShareSummary beyond = s;
    // 2^53 (9007199254740992) is refused as Malformed in a summary just as it is in a change's
    // seq.
    beyond.last = qint64(1) << 53;
    EXPECT_EQ(share::parseSummary(topic, share::encodeSummary(beyond), kContext).reason,
              DropReason::Malformed);
    // The payload names N0LOG but the topic W1AW, so the summary is dropped as WrongPosition even
    // though its bytes are valid.
    EXPECT_EQ(share::parseSummary(QStringLiteral("corvalen/MORNING/W1AW/2026-03-05/summary"),
                                  share::encodeSummary(s), kContext)
                  .reason,
              DropReason::WrongPosition);
    // Positions encoded as W1AW, N0LOG come back as N0LOG, W1AW, so the round trip yields sorted
    // order.
    EXPECT_EQ(share::parseIndex(share::encodeIndex({QStringLiteral("W1AW"), QStringLiteral("N0LOG")})),
              (QStringList{QStringLiteral("N0LOG"), QStringLiteral("W1AW")}));
    // A name containing the MQTT wildcard + makes the whole index unreadable, not just that entry.
    EXPECT_FALSE(share::parseIndex(R"({"positions":["N0+"],"v":2})"));
}

// A well-formed check-in of N0LOG's, sequence 4, with one field replaced.
QByteArray checkInWith(const QByteArray& field, const QByteArray& value) {
    QByteArray json = share::encodeMessage(
        shareMessage(QStringLiteral("N0LOG"), 4, shareTime(7, 4), checkInOf(QStringLiteral("K1ABC"))));
    // With the key absent the valid message comes back unchanged.
    const qsizetype at = json.indexOf(QByteArray("\"" + field + "\":"));
    if (at < 0)
        return json;
    // Skips the opening quote, the key, the closing quote and the colon: for "seq" that is at + 3
    // + 3, the first byte of the value.
    const qsizetype start = at + field.size() + 3;
    qsizetype end = start;
    // The value ends at the first comma at depth zero outside a string (an even count of quotes so
    // far), or at the brace closing the enclosing object; for "line" the nested braces raise and
    // lower depth until the comma after it.
    int depth = 0;
    for (; end < json.size(); ++end) {
        const char ch = json[end];
        if (ch == '{')
            ++depth;
        else if (ch == '}' && depth-- == 0)
            break;
        else if (ch == ',' && depth == 0 && json.mid(start, end - start).count('"') % 2 == 0)
            break;
    }
    // Splices the new value in whole, so a value such as 4,"extra":1 can add a key.
    return json.left(start) + value + json.mid(end);
}

QByteArray validCheckIn() {
    // Rewriting the call with its own value yields a check-in byte-identical to a valid one, used
    // where only the topic is hostile.
    return checkInWith("call", "\"K1ABC\"");
}

// One hostile input; PrintTo makes gtest name the case by what rather than dumping its bytes.
struct Hostile {
    const char* what;
    QString topic;
    QByteArray payload;
    DropReason reason;
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }
};

// The topic matches checkInWith's message (N0LOG, seq 4, kShareDay), so only the edited field can
// cause the drop.
const QString kTopic = QStringLiteral("corvalen/MORNING/N0LOG/2026-03-05/4");

class HostileMessageTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileMessageTest, IsDroppedForItsReason) {
    const Hostile& h = GetParam();
    // The drop reason must match exactly, not just the absence of a message, so detail is printed
    // to tell a wrong reason apart.
    const share::Parsed parsed = share::parseMessage(h.topic, h.payload, kContext);
    EXPECT_FALSE(parsed.message) << h.what;
    EXPECT_EQ(parsed.reason, h.reason) << h.what << ": " << parsed.detail.toStdString();
}

// Malformed covers schema breaches (wrong types, unknown or missing keys, bad names, calls or
// characters, over-long text); Contradiction covers values that disagree with the topic, the day
// or the message itself; OtherNet, OtherDay, WrongPosition, Version and Oversize name their own
// mismatches.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileMessageTest,
    ::testing::Values(
        Hostile{"garbage", kTopic, "\x01\xff not json", DropReason::Malformed},
        Hostile{"an array", kTopic, "[1,2]", DropReason::Malformed},
        Hostile{"over the cap", kTopic, QByteArray(share::kMaxMessageBytes + 1, ' '), DropReason::Oversize},
        Hostile{"another version", kTopic, checkInWith("v", "1"), DropReason::Version},
        Hostile{"another net", kTopic, checkInWith("net", "\"EVENING\""), DropReason::OtherNet},
        Hostile{"another net's topic", QStringLiteral("corvalen/EVENING/N0LOG/2026-03-05/4"), validCheckIn(),
                DropReason::OtherNet},
        Hostile{"another day", kTopic, checkInWith("date", "\"2026-03-04\""), DropReason::OtherDay},
        Hostile{"a date that is none", kTopic, checkInWith("date", "\"2026-02-30\""), DropReason::Malformed},
        Hostile{"another position's topic", QStringLiteral("corvalen/MORNING/W1AW/2026-03-05/4"),
                validCheckIn(), DropReason::WrongPosition},
        Hostile{"a topic with another sequence", QStringLiteral("corvalen/MORNING/N0LOG/2026-03-05/5"),
                validCheckIn(), DropReason::Contradiction},
        Hostile{"a time two days off", kTopic, checkInWith("time", "1772870400000"),
                DropReason::Contradiction},
        Hostile{"an unknown field", kTopic, checkInWith("seq", "4,\"extra\":1"), DropReason::Malformed},
        Hostile{"a missing field", kTopic, checkInWith("seq", "4").replace("\"seq\":4,", ""),
                DropReason::Malformed},
        Hostile{"a sequence that is not whole", kTopic, checkInWith("seq", "4.5"), DropReason::Malformed},
        Hostile{"a sequence of zero", kTopic, checkInWith("seq", "0"), DropReason::Malformed},
        Hostile{"a sequence as text", kTopic, checkInWith("seq", "\"4\""), DropReason::Malformed},
        Hostile{"a sequence no position reaches in a day",
                QStringLiteral("corvalen/MORNING/N0LOG/2026-03-05/9007199254740992"),
                checkInWith("seq", "9007199254740992"), DropReason::Malformed},
        Hostile{"an order far ahead of the day", kTopic, checkInWith("order", "1772870400000"),
                DropReason::Contradiction},
        Hostile{"a position with a wildcard", kTopic, checkInWith("position", "\"N0+\""),
                DropReason::Malformed},
        Hostile{"an empty call", kTopic, checkInWith("call", "\"\""), DropReason::Malformed},
        Hostile{"a call in lower case", kTopic, checkInWith("call", "\"k1abc\""), DropReason::Malformed},
        Hostile{"a control character", kTopic, checkInWith("name", "\"A\\u0007B\""), DropReason::Malformed},
        Hostile{"an over-long city", kTopic, checkInWith("city", '"' + QByteArray(41, 'X') + '"'),
                DropReason::Malformed},
        Hostile{"a restart that has seen a wildcard", kTopic,
                share::encodeMessage(shareMessage(QStringLiteral("N0LOG"), 4, shareTime(7, 4),
                                                  restartOf({{QStringLiteral("N0+"), 1}}))),
                DropReason::Malformed},
        Hostile{"a restart that has seen its own later change", kTopic,
                share::encodeMessage(shareMessage(QStringLiteral("N0LOG"), 4, shareTime(7, 4),
                                                  restartOf({{QStringLiteral("N0LOG"), 4}}))),
                DropReason::Contradiction},
        Hostile{"an unknown change", kTopic, checkInWith("change", "\"erase\""), DropReason::Malformed}));

TEST(ShareMessageTest, ATakeBackOfItsOwnLaterLineContradictsItself) {
    const share::ShareMessage m =
        shareMessage(QStringLiteral("N0LOG"), 4, shareTime(7, 4), takeBackOf(QStringLiteral("N0LOG"), 4));
    const share::Parsed parsed = parseAt(m);
    EXPECT_FALSE(parsed.message);
    EXPECT_EQ(parsed.reason, DropReason::Contradiction);

    // Another position's line of any number is fine: its numbers are its own.
    EXPECT_TRUE(parseAt(shareMessage(QStringLiteral("N0LOG"), 4, shareTime(7, 4),
                                     takeBackOf(QStringLiteral("W1AW"), 90)))
                    .message);
}

} // namespace
} // namespace corvalen
