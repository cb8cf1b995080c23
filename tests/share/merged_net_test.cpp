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
    int traffic = 0;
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
        EXPECT_EQ(net.traffic, c.traffic) << c.what;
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
        MergeCase{"a take-back removes the duplicate hidden behind its line; a later check-in shows",
                  {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(B, 1, shareTime(7, 2), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(A, 2, shareTime(7, 3), takeBackOf(A, 1)),
                   shareMessage(C, 1, shareTime(7, 4), checkInOf(QStringLiteral("K1ABC")))},
                  {QStringLiteral("K1ABC@C")}},
        MergeCase{"a take-back of a line nobody logged changes nothing",
                  {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(B, 1, shareTime(7, 2), takeBackOf(C, 9)),
                   shareMessage(B, 2, shareTime(7, 3), takeBackOf(A, 3))},
                  {QStringLiteral("K1ABC@A")}},
        MergeCase{"traffic counts of every position add up, never below zero",
                  {shareMessage(A, 1, shareTime(7, 1), trafficOf(1)),
                   shareMessage(B, 1, shareTime(7, 1), trafficOf(1)),
                   shareMessage(C, 1, shareTime(7, 2), trafficOf(-1)),
                   shareMessage(C, 2, shareTime(7, 3), trafficOf(1))},
                  {},
                  2},
        MergeCase{"a restart drops the lines before it, not the traffic; the latest restart counts",
                  {shareMessage(A, 1, shareTime(7, 1), checkInOf(QStringLiteral("K1ABC"))),
                   shareMessage(B, 1, shareTime(7, 2), trafficOf(1)),
                   shareMessage(A, 2, shareTime(7, 3), restartOf()),
                   shareMessage(C, 1, shareTime(7, 4), checkInOf(QStringLiteral("W1AW"))),
                   shareMessage(B, 2, shareTime(7, 5), restartOf()),
                   shareMessage(C, 2, shareTime(7, 6), checkInOf(QStringLiteral("K1ABC")))},
                  {QStringLiteral("K1ABC@C")},
                  1}));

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

// Three positions making random changes: every order of arrival, with repeats, gives one list.
TEST(ShareLogTest, RandomChangeSetsGiveOneListWhateverTheOrderOfArrival) {
    const QStringList calls{QStringLiteral("K1ABC"),  QStringLiteral("W1AW"),  QStringLiteral("N0CALL"),
                            QStringLiteral("KD2XYZ"), QStringLiteral("AB1CD"), QStringLiteral("VE3ZZ")};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::vector<share::ShareMessage> made;
        std::map<QString, qint64> seqs;
        for (int i = 0; i < 40; ++i) {
            const QString position = QStringList{A, B, C}[int(random() % 3)];
            const qint64 seq = ++seqs[position];
            const qint64 time = shareTime(7, 0) + qint64(random() % 600) * 1000; // clocks disagree
            share::ShareChange change;
            switch (random() % 10) {
            case 0:
            case 1: {
                std::vector<const share::ShareMessage*> lines;
                for (const auto& m : made)
                    if (m.change.kind == share::ShareChange::Kind::CheckIn)
                        lines.push_back(&m);
                change = lines.empty() ? trafficOf(1)
                                       : takeBackOf(lines[random() % lines.size()]->position,
                                                    lines[random() % lines.size()]->seq);
                break;
            }
            case 2:
                change = trafficOf(random() % 2 ? 1 : -1);
                break;
            case 3:
                change = random() % 4 ? checkInOf(calls[int(random() % calls.size())]) : restartOf();
                break;
            default:
                change = checkInOf(calls[int(random() % calls.size())]);
            }
            made.push_back(shareMessage(position, seq, time, change));
        }
        const share::MergedNet expected = mergeOf(made);
        for (int order = 0; order < 5; ++order) {
            std::vector<share::ShareMessage> arriving = made;
            for (int i = 0; i < 10; ++i)
                arriving.push_back(made[random() % made.size()]);
            std::shuffle(arriving.begin(), arriving.end(), random);
            if (order == 0) // in time order, as on a quiet net: each change is the latest
                std::stable_sort(arriving.begin(), arriving.end(), [](const auto& a, const auto& b) {
                    return std::tie(a.timeMs, a.position, a.seq) < std::tie(b.timeMs, b.position, b.seq);
                });
            // The list kept change by change is the list the rule makes from the set at every step.
            share::ShareLog log;
            for (const share::ShareMessage& m : arriving) {
                log.add(m);
                ASSERT_EQ(log.merged(), share::mergeAll(log.messages())) << "seed " << seed;
                ASSERT_EQ(log.standing(), share::standingAll(log.messages())) << "seed " << seed;
            }
            ASSERT_EQ(log.merged(), expected) << "seed " << seed;
        }
        QSet<QString> distinct;
        for (const share::MergedLine& l : expected.lines)
            distinct.insert(l.line.call);
        ASSERT_EQ(distinct.size(), qsizetype(expected.lines.size())) << "seed " << seed;
    }
}

} // namespace
} // namespace corvalen
