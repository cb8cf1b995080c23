#include "share/merged_net.h"
#include "share_samples.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <random>

namespace corvalen {
namespace {

using namespace corvalen::testing;

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
const QString C = QStringLiteral("C");

// The calls of the merged list, each with the position that logged it: "K1ABC@A".
QStringList shown(const share::MergedNet& net) {
    QStringList out;
    for (const share::MergedLine& l : net.lines)
        out << l.line.call + u'@' + l.position;
    return out;
}

share::MergedNet mergeOf(const std::vector<share::ShareMessage>& messages) {
    share::ShareLog log;
    for (const share::ShareMessage& m : messages)
        log.add(m);
    return log.merged();
}

struct MergeCase {
    const char* what;
    std::vector<share::ShareMessage> messages;
    QStringList lines;
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.what; }
};

class MergeRuleTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeRuleTest, GivesTheListInEveryOrder) {
    const MergeCase& c = GetParam();
    std::vector<share::ShareMessage> messages = c.messages;
    std::sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) { return a.seq < b.seq; });
    // Every order of a small set, so an order-dependent rule cannot hide behind the table's order.
    do {
        const share::MergedNet net = mergeOf(messages);
        EXPECT_EQ(shown(net), c.lines) << c.what;
    } while (std::next_permutation(messages.begin(), messages.end(), [](const auto& a, const auto& b) {
        return encodeMessage(a) < encodeMessage(b);
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRuleTest,
    ::testing::Values(
        MergeCase{"lines in time order, whichever position logged them",
                  {shareMessage(A, 1, shareTime(7, 2), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(B, 1, shareTime(7, 1), checkInOf(QStringLiteral("W1AW"))),
                   shareMessage(C, 1, shareTime(7, 3), checkInOf(QStringLiteral("N0CALL")))},
                  {QStringLiteral("W1AW@B"), QStringLiteral("K1ABC@A"), QStringLiteral("N0CALL@C")}},
        MergeCase{"a call logged at two positions appears once, the earlier; a tie goes by position",
                  {shareMessage(B, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(C, 1, shareTime(7, 0), checkInOf(QStringLiteral("W1AW")))},
                  {QStringLiteral("W1AW@C"), QStringLiteral("K1ABC@A")}},
        MergeCase{"a take-back removes the line it names, also one logged elsewhere",
                  {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(A, 2, shareTime(7, 2), checkInOf(QStringLiteral("W1AW"))),
                   shareMessage(B, 1, shareTime(7, 3), takeBackOf(A, 1))},
                  {QStringLiteral("W1AW@A")}},
        MergeCase{
            "a take-back removes the duplicate its position had seen behind its line; a later one shows",
            {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
             shareMessage(B, 1, shareTime(7, 2), checkInOf(QStringLiteral("K1ABC"))),
             shareMessage(A, 2, shareTime(7, 3), takeBackOf(A, 1, {{A, 1}, {B, 1}})),
             shareMessage(C, 1, shareTime(7, 4), checkInOf(QStringLiteral("K1ABC")))},
            {QStringLiteral("K1ABC@C")}},
        MergeCase{"a take-back of a line nobody logged changes nothing",
                  {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(B, 1, shareTime(7, 2), takeBackOf(C, 9)),
                   shareMessage(B, 2, shareTime(7, 3), takeBackOf(A, 3))},
                  {QStringLiteral("K1ABC@A")}},
        MergeCase{"a restart drops the lines its position had merged, and only those",
                  {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(C, 1, shareTime(7, 2), checkInOf(QStringLiteral("N0CALL"))), // seen by none
                   shareMessage(A, 2, shareTime(7, 3), restartOf({{A, 1}})),
                   shareMessage(B, 1, shareTime(7, 4), checkInOf(QStringLiteral("W1AW"))),
                   shareMessage(B, 2, shareTime(7, 5), restartOf({{A, 2}, {B, 1}})),
                   shareMessage(B, 3, shareTime(7, 6), checkInOf(QStringLiteral("K1ABC")))},
                  {QStringLiteral("N0CALL@C"), QStringLiteral("K1ABC@B")}},
        MergeCase{"a restart from a clock two hours ahead hides none of the lines made after it",
                  {shareMessage(B, 1, shareTime(9, 0), restartOf()),
                   shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(A, 2, shareTime(7, 2), checkInOf(QStringLiteral("W1AW")))},
                  {QStringLiteral("K1ABC@A"), QStringLiteral("W1AW@A")}}));

TEST(ShareLogTest, TrafficIsTheSumOfThePositionsLatestSummariesNeverBelowZero) {
    share::ShareLog log;
    EXPECT_TRUE(log.addSummary(summaryOf(A, 3, 2, 5)));
    EXPECT_TRUE(log.addSummary(summaryOf(B, 1, -1, 2)));
    EXPECT_EQ(log.merged().traffic, 1);
    EXPECT_FALSE(log.addSummary(summaryOf(A, 2, 9, 4))); // an older one, arriving late
    EXPECT_EQ(log.merged().traffic, 1);
    EXPECT_TRUE(log.addSummary(summaryOf(B, 1, -4, 3)));
    EXPECT_EQ(log.merged().traffic, 0);
    EXPECT_EQ(share::mergeAll(log.messages(), log.summaries()).traffic, 0);
}

TEST(ShareLogTest, KnowsWhichChangesTheSummariesNameThatHaveNotArrived) {
    share::ShareLog log;
    log.add(shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))));
    log.add(shareMessage(A, 3, shareTime(7, 3), checkInOf(QStringLiteral("W1AW"))));
    log.add(shareMessage(B, 5, shareTime(7, 3), checkInOf(QStringLiteral("N0CALL")))); // ahead of its summary
    log.addSummary(summaryOf(A, 4, 0));
    log.addSummary(summaryOf(B, 2, 0));
    EXPECT_EQ(log.missingCount(), 4);
    EXPECT_EQ(log.missing(10), (std::vector<share::MessageId>{{A, 2}, {A, 4}, {B, 1}, {B, 2}}));
    EXPECT_EQ(log.missing(1).size(), 1u);
    EXPECT_EQ(log.seen(), (share::SeenChanges{{A, 1}}));
}

TEST(ShareLogTest, KeepsOneOfTwoDifferentMessagesUnderOneNumberWhicheverCameFirst) {
    const share::ShareMessage first = shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC")));
    const share::ShareMessage second = shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("W1AW")));
    share::ShareLog one;
    share::ShareLog other;
    EXPECT_EQ(one.add(first), share::ShareLog::Added::New);
    EXPECT_EQ(one.add(first), share::ShareLog::Added::Duplicate);
    EXPECT_EQ(one.add(second), share::ShareLog::Added::Conflict);
    other.add(second);
    other.add(first);
    EXPECT_EQ(one.merged(), other.merged());
    EXPECT_EQ(one.lastSeqOf(A), 1);
    EXPECT_EQ(one.lastSeqOf(B), 0);
}

TEST(ShareLogTest, ALineKeepsItsTimeAndPosition) {
    const share::MergedNet net =
        mergeOf({shareMessage(B, 4, shareTime(7, 9, 30), checkInOf(QStringLiteral("K1ABC")))});
    ASSERT_EQ(net.lines.size(), 1u);
    EXPECT_EQ(net.lines[0].line.loggedAt, QDateTime(kShareDay, QTime(7, 9, 30), Qt::UTC));
    EXPECT_EQ(net.lines[0].position, B);
    EXPECT_EQ(net.lines[0].seq, 4);
    EXPECT_EQ(net.lines[0].line.city, QStringLiteral("TOWN ME"));
}

} // namespace
} // namespace corvalen
