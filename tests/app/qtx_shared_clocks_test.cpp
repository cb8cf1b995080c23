// Three real programs share a net on a Mosquitto broker, their clocks set apart by libfaketime as a
// section's clocks are on a bad morning: one right, one two hours ahead, one a day behind (and
// started first, alone, on its own date). Every call typed at any of them shows at all three, in
// one order, and the one a day behind says its clock is wrong.
#include "qtx_on_display.h"
#include "support/mosquitto_broker.h"
#include "support/station_files.h"

#include <QStandardPaths>

namespace corvalen {
namespace {

using testing::kEffectDeadline;
using testing::member;
using testing::waitUntil;

const char* const kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";

struct Seat {
    const char* position;
    const char* clock; // where the program's clock starts, by libfaketime; it runs on from there
};

class QtxSharedClocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(QLatin1String(kFakeTimeLibrary)))
            GTEST_SKIP() << "libfaketime is not installed (scripts/ensure-deps.sh --tests installs it)";
        ASSERT_EQ(broker.start(), QString());
    }

    testing::QtxProgram& start(const Seat& seat) {
        programs.push_back(std::make_unique<testing::QtxProgram>());
        testing::QtxProgram& p = *programs.back();
        p.prepare();
        testing::writeStationFile(p.stationFile(),
                                  {member(testing::kNetControlCall, testing::kNetControlName),
                                   member("K1ABC", "BOB"), member("N3QRS", "SUE"), member("W2XYZ", "ANN"),
                                   member("KL7AA", "JIM"), member("AB1CD", "EVE"), member("KD2XYZ", "TOM")});
        p.addSettings(QByteArray("[Share]\nPosition=") + seat.position + '\n');
        QProcessEnvironment env;
        env.insert(QStringLiteral("LD_PRELOAD"), QLatin1String(kFakeTimeLibrary));
        env.insert(QStringLiteral("FAKETIME"), QLatin1Char('@') + QLatin1String(seat.clock));
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        env.insert(QStringLiteral("FAKETIME_DONT_RESET"), QStringLiteral("1"));
        // The sanitizers' runtime is not the first library when libfaketime is preloaded.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
        p.start(env, {QStringLiteral("--share"),
                      QStringLiteral("mqtt://127.0.0.1:%1/MORNING").arg(broker.port())});
        EXPECT_FALSE(p.waitForMainWindow().isEmpty()) << p.programState();
        return p;
    }

    static QStringList calls(const testing::QtxProgram& p) { return p.journalCalls(); }
    static QByteArray log(const testing::QtxProgram& p) { return p.programLog(); }

    testing::MosquittoBroker broker;
    std::vector<std::unique_ptr<testing::QtxProgram>> programs;
};

TEST_F(QtxSharedClocksTest, CallsTypedAtClocksHoursAndADayApartShowAtEveryPositionInOneOrder) {
    testing::QtxProgram& behind = start({"BEHIND", "2026-03-04 07:00:00"});
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(behind.typeLoggedCall("K1ABC"));
    testing::QtxProgram& right = start({"RIGHT", "2026-03-05 07:00:30"});
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(right.typeLoggedCall("N3QRS"));
    testing::QtxProgram& ahead = start({"AHEAD", "2026-03-05 09:01:00"});
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(ahead.typeLoggedCall("W2XYZ"));

    // Each types into the list it shows, the others' lines arriving meanwhile.
    const auto allShow = [&](const QStringList& wanted) {
        return waitUntil(
            [&] {
                const QStringList first = calls(*programs.front());
                for (const auto& p : programs)
                    if (calls(*p) != first)
                        return false;
                for (const QString& call : wanted)
                    if (!first.contains(call))
                        return false;
                return true;
            },
            kEffectDeadline);
    };
    ASSERT_TRUE(allShow({QStringLiteral("K1ABC"), QStringLiteral("N3QRS"), QStringLiteral("W2XYZ")}))
        << calls(behind).join(u' ').toStdString() << " / " << calls(right).join(u' ').toStdString() << " / "
        << calls(ahead).join(u' ').toStdString() << "\n"
        << log(behind).constData();
    // Each call typed once the one before shows everywhere: the list keeps the order of typing,
    // whatever the clocks say.
    QStringList typed{QStringLiteral("K1ABC"), QStringLiteral("N3QRS"), QStringLiteral("W2XYZ")};
    for (const auto& [at, call] :
         {std::pair{&behind, "KL7AA"}, std::pair{&ahead, "AB1CD"}, std::pair{&right, "KD2XYZ"}}) {
        ASSERT_NO_FATAL_FAILURE(at->typeLoggedCall(call));
        typed << QLatin1String(call);
        ASSERT_TRUE(allShow(typed)) << call << ": " << calls(behind).join(u' ').toStdString() << " / "
                                    << calls(right).join(u' ').toStdString() << " / "
                                    << calls(ahead).join(u' ').toStdString();
    }
    QStringList shown = calls(right);
    shown.removeAll(QLatin1String(testing::kNetControlCall));
    EXPECT_EQ(shown, typed);
    EXPECT_TRUE(log(behind).contains("BEHIND joins the net of 2026-03-05")) << log(behind).constData();
}

} // namespace
} // namespace corvalen
