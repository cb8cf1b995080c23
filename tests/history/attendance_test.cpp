// Attendance per station over a period, against a count made here from the generated nets.
#include "history/attendance.h"
#include "session_folders.h"

#include <gtest/gtest.h>
#include <map>
#include <QTemporaryDir>
#include <set>

namespace corvalen::history {
namespace {

TEST(Attendance, EachStationsNetsFirstLastAndShareMatchAnIndependentCount) {
    QTemporaryDir dir;
    auto db = HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();
    const QDate first(2024, 1, 1);
    constexpr int kNets = 40;
    std::map<QString, std::pair<int, QDate>> expected; // call -> nets, last date (within the period)
    // Five more nets than the period holds are recorded, one day apart, with 3 + n % 5 generated
    // check-ins each; the last five fall after the period and must not be counted.
    for (int n = 0; n < kNets + 5; ++n) {
        NetRecord net = netOfSession(testing::generatedSession(n, 3 + n % 5), {}, {}, first.addDays(n));
        if (n == 7) { // a call listed twice attends once
            // Net 7 lists its first check-in twice, and that station must still gain only one net.
            net.checkIns.push_back(net.checkIns.front());
        }
        ASSERT_TRUE(db->record(net).ok());
        if (n >= kNets) {
            continue; // outside the period asked for
        }
        std::set<QString> seen;
        for (const CheckInRecord& c : net.checkIns) {
            // The per-net set counts each call once per net. Dates rise with n, so the last
            // assignment leaves the latest date in the period.
            if (seen.insert(c.call).second) {
                ++expected[c.call].first;
                expected[c.call].second = net.date;
            }
        }
    }

    // The period runs from the first day to day 39 inclusive, which covers exactly kNets nets.
    const auto stations = attendance(*db, first, first.addDays(kNets - 1));
    ASSERT_TRUE(stations.ok()) << stations.error().toStdString();
    ASSERT_EQ(stations->size(), expected.size());
    for (std::size_t i = 0; i < stations->size(); ++i) {
        const StationAttendance& s = stations->at(i);
        ASSERT_TRUE(expected.count(s.call)) << s.call.toStdString();
        EXPECT_EQ(s.nets, expected[s.call].first) << s.call.toStdString();
        EXPECT_EQ(s.last, expected[s.call].second) << s.call.toStdString();
        // The share is based on nets in the period: a station at 10 of the 40 nets has 25.0
        // percent.
        EXPECT_DOUBLE_EQ(s.percent, 100.0 * expected[s.call].first / kNets) << s.call.toStdString();
        if (i > 0) {
            // The list must be ordered by net count, most first; stations with equal counts may
            // come in either order.
            EXPECT_GE(stations->at(i - 1).nets, s.nets) << "most nets first";
        }
    }
    // A period with no recorded nets gives an empty list, not an error.
    EXPECT_TRUE(attendance(*db, QDate(2030, 1, 1), QDate(2030, 12, 31))->empty());
}

} // namespace
} // namespace corvalen::history
