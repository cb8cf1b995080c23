// Positions whose clocks disagree by up to a day make changes while the others' arrive late and
// interleaved: a restart or take-back covers only what its position had merged when it was made,
// so no clock can hide a line, and every position ends with the same list.
#include "share/change_maker.h"
#include "share_samples.h"

#include <deque>
#include <gmock/gmock.h>
#include <random>
#include <set>

namespace corvalen {
namespace {

using namespace corvalen::testing;
using share::MessageId;
using share::ShareChange;

constexpr qint64 kHour = 3'600'000;

struct Position {
    QString name;
    qint64 clockOffset = 0;
    share::ChangeMaker maker;
    share::ShareLog log;
};

struct Made {
    share::ShareMessage message;
    std::set<MessageId> held; // what its position had merged when it made it
};

class SimulatedNet {
public:
    SimulatedNet(std::mt19937& random, const std::vector<qint64>& offsets) : m_random(random) {
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const QString name = QStringLiteral("P%1").arg(i + 1);
            m_positions.push_back(std::make_unique<Position>(
                Position{name, offsets[i], {QStringLiteral("MORNING"), kShareDay, name}, {}}));
        }
        m_queues.resize(offsets.size() * offsets.size());
    }

    void step(int i) {
        deliverSome();
        Position& at = *m_positions[m_random() % m_positions.size()];
        const qint64 clock = shareTime(7, 0) + i * 1000 + at.clockOffset;
        const unsigned roll = m_random() % 10;
        ShareChange change = checkInOf(QStringLiteral("K%1AA").arg(i)); // a call of its own each
        if (roll == 0) {
            change = restartOf();
        } else if (roll == 1 && !at.log.merged().lines.empty()) {
            const auto& lines = at.log.merged().lines;
            const share::MergedLine& l = lines[m_random() % lines.size()];
            change = takeBackOf(l.position, l.seq);
        }
        std::set<MessageId> held;
        for (const auto& [id, m] : at.log.messages())
            held.insert(id);
        const share::ShareMessage m = at.maker.make(change, clock, at.log);
        at.log.add(m);
        m_made.push_back({m, std::move(held)});
        for (std::size_t to = 0; to < m_positions.size(); ++to)
            if (m_positions[to].get() != &at)
                queue(indexOf(at), to).push_back(m);
    }

    // What arrives next: a few messages, each the oldest on its way from one position to
    // another (a broker keeps each publisher's order), the pairs picked at random.
    void deliverSome(bool all = false) {
        for (int n = 0; all || n < int(m_random() % 4); ++n) {
            std::vector<std::size_t> waiting;
            for (std::size_t q = 0; q < m_queues.size(); ++q)
                if (!m_queues[q].empty())
                    waiting.push_back(q);
            if (waiting.empty())
                return;
            const std::size_t q = waiting[m_random() % waiting.size()];
            share::ShareLog& log = m_positions[q % m_positions.size()]->log;
            log.add(m_queues[q].front());
            m_queues[q].pop_front();
            // The list kept change by change is the one the rule makes from the whole set.
            m_keptAsWhole = m_keptAsWhole &&
                            log.merged() == share::mergeAll(log.messages(), log.summaries()) &&
                            log.standing() == share::standingAll(log.messages());
        }
    }

    // The check-ins that must show: those no restart's or take-back's position had merged when it
    // acted (a take-back also names its line), as this net recorded it, not as the code works it out.
    std::set<QString> expectedCalls() const {
        std::set<QString> calls;
        for (const Made& c : m_made) {
            if (c.message.change.kind != ShareChange::Kind::CheckIn)
                continue;
            const MessageId id{c.message.position, c.message.seq};
            const bool hidden = std::any_of(m_made.begin(), m_made.end(), [&](const Made& later) {
                const ShareChange& ch = later.message.change;
                return (ch.kind == ShareChange::Kind::Restart && later.held.contains(id)) ||
                       (ch.kind == ShareChange::Kind::TakeBack && MessageId{ch.ofPosition, ch.ofSeq} == id);
            });
            if (!hidden)
                calls.insert(c.message.change.line.call);
        }
        return calls;
    }

    // Every pair of shown lines where the later one's position had merged the earlier one.
    bool followsWhatWasSeen(const share::MergedNet& net) const {
        std::map<MessageId, std::size_t> at;
        for (std::size_t i = 0; i < net.lines.size(); ++i)
            at[{net.lines[i].position, net.lines[i].seq}] = i;
        for (const Made& c : m_made) {
            const auto after = at.find({c.message.position, c.message.seq});
            if (after == at.end())
                continue;
            for (const MessageId& before : c.held)
                if (const auto b = at.find(before); b != at.end() && b->second > after->second)
                    return false;
        }
        return true;
    }

    const std::vector<std::unique_ptr<Position>>& positions() const { return m_positions; }
    bool keptAsWhole() const { return m_keptAsWhole; }

private:
    std::size_t indexOf(const Position& p) const {
        for (std::size_t i = 0; i < m_positions.size(); ++i)
            if (m_positions[i].get() == &p)
                return i;
        return 0;
    }
    std::deque<share::ShareMessage>& queue(std::size_t from, std::size_t to) {
        return m_queues[from * m_positions.size() + to];
    }

    std::mt19937& m_random;
    std::vector<std::unique_ptr<Position>> m_positions;
    std::vector<std::deque<share::ShareMessage>> m_queues; // from * n + to
    std::vector<Made> m_made;
    bool m_keptAsWhole = true;
};

TEST(ShareClocksTest, NoClockHidesALineAndEveryPositionEndsWithTheSameList) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        // The first seed has the clocks of a real section's bad morning; the others, any within a day.
        std::vector<qint64> offsets{0, 2 * kHour, -24 * kHour};
        if (seed > 1)
            for (qint64& offset : offsets)
                offset = qint64(random() % (48 * kHour + 1)) - 24 * kHour;
        SimulatedNet net(random, offsets);
        for (int i = 0; i < 60; ++i)
            net.step(i);
        net.deliverSome(true);

        const share::MergedNet& first = net.positions().front()->log.merged();
        for (const auto& p : net.positions())
            ASSERT_EQ(callsOf(p->log.merged()), callsOf(first))
                << "seed " << seed << " at " << p->name.toStdString();
        const QStringList shown = callsOf(first);
        const std::set<QString> expected = net.expectedCalls();
        EXPECT_EQ(std::set<QString>(shown.begin(), shown.end()), expected) << "seed " << seed;
        EXPECT_TRUE(net.followsWhatWasSeen(first)) << "seed " << seed;
        EXPECT_TRUE(net.keptAsWhole()) << "seed " << seed;
    }
}

// The morning the fault was found on: a position two hours ahead names a new net control, then
// five stations check in at a position whose clock is right. All five show everywhere.
TEST(ShareClocksTest, ARestartFromAClockAheadHidesNoneOfTheCheckInsMadeAfterIt) {
    share::ChangeMaker p1(QStringLiteral("MORNING"), kShareDay, QStringLiteral("P1"));
    share::ChangeMaker p2(QStringLiteral("MORNING"), kShareDay, QStringLiteral("P2"));
    share::ShareLog at1;
    share::ShareLog at2;
    const share::ShareMessage restart = p2.make(restartOf(), shareTime(9, 0), at2);
    at2.add(restart);
    at1.add(restart);
    for (int i = 0; i < 5; ++i) {
        const share::ShareMessage m =
            p1.make(checkInOf(QStringLiteral("K%1ABC").arg(i)), shareTime(7, i), at1);
        EXPECT_EQ(m.change.line.loggedAt,
                  QDateTime::fromMSecsSinceEpoch(shareTime(7, i), Qt::UTC)); // its own time shows
        at1.add(m);
        at2.add(m);
    }
    EXPECT_EQ(at1.merged().lines.size(), 5u);
    EXPECT_EQ(at1.merged(), at2.merged());
}

} // namespace
} // namespace corvalen
