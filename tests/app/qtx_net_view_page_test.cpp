// The net's page in a real Chromium, served by Mosquitto over WebSockets, fed by two real programs
// sharing the net through that broker: calls typed at either show on the page in the windows' order.
#include "qtx_on_display.h"
#include "support/browser_page.h"
#include "support/mosquitto_broker.h"
#include "support/station_files.h"

#include <QJsonArray>

namespace corvalen {
namespace {

using testing::kEffectDeadline;
using testing::member;
using testing::waitUntil;

// Fixture with one broker, two programs (positions A and B) sharing the net MORNING through it,
// and a browser page on that net.
class QtxNetViewPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The broker must be up first: each program is given its port when it starts.
        ASSERT_EQ(broker.start(), QString());
        for (const char* position : {"A", "B"}) {
            programs.push_back(std::make_unique<testing::QtxProgram>());
            testing::QtxProgram& p = *programs.back();
            ASSERT_NO_FATAL_FAILURE(p.prepare());
            testing::writeStationFile(
                p.stationFile(), {member(testing::kNetControlCall, testing::kNetControlName),
                                  member("K1ABC", "BOB"), member("W2XYZ", "ANN"), member("N3QRS", "JOE")});
            // Appends to the settings prepare() wrote, so it must follow prepare(); each program
            // gets its own position letter.
            ASSERT_NO_FATAL_FAILURE(p.addSettings(QByteArray("[Share]\nPosition=") + position + '\n'));
            p.start({}, {QStringLiteral("--share"),
                         QStringLiteral("mqtt://127.0.0.1:%1/MORNING").arg(broker.port())});
            // Each position's main window is up before the next program starts.
            ASSERT_FALSE(p.waitForMainWindow().isEmpty()) << p.programState();
        }
        ASSERT_TRUE(page.ready()) << qPrintable(page.error());
        // The page reads the broker's WebSocket port, and its net name matches the one in the
        // share address the programs were given.
        ASSERT_TRUE(page.open(QStringLiteral("http://127.0.0.1:%1/?net=MORNING").arg(broker.webPort())))
            << qPrintable(page.error());
    }

    // The lines as the journal on disk replays them, not as read from the window.
    static QStringList calls(const testing::QtxProgram& p) { return p.journalCalls(); }
    // Both windows show `count` lines, the same ones in the same order.
    bool windowsAgree(qsizetype count) {
        // Polls until both journals hold exactly `count` calls in the same order; with count 2,
        // both must read W7NCS, K1ABC.
        return waitUntil(
            [&] {
                const QStringList a = calls(*programs[0]);
                return a.size() == count && calls(*programs[1]) == a;
            },
            kEffectDeadline);
    }
    bool pageShows(const QStringList& list) {
        const QString json =
            QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
        // Compares the page's call texts, as compact JSON, with the expected list, e.g.
        // ["W7NCS","K1ABC"].
        return page.waitFor(QStringLiteral("JSON.stringify(Array.from(document.querySelectorAll('#lines > li "
                                           ".call')).map(e => e.textContent)) === '%1'")
                                .arg(json));
    }

    // The access line lets readers read only topics of the form corvalen/<net>/@view/...
    testing::MosquittoBroker broker{testing::servingPage(QStringLiteral(CORVALEN_NETVIEW_DIR),
                                                         QStringLiteral("topic read corvalen/+/@view/#\n"))};
    // Held by pointer because QtxProgram cannot be copied.
    std::vector<std::unique_ptr<testing::QtxProgram>> programs;
    testing::BrowserPage page{QStringLiteral(CORVALEN_TEST_PYTHON), QStringLiteral(CORVALEN_BROWSER_DRIVER)};
};

TEST_F(QtxNetViewPageTest, CallsTypedAtEitherProgramShowOnThePageInTheWindowsOrder) {
    testing::QtxProgram& a = *programs[0];
    testing::QtxProgram& b = *programs[1];
    // Each position checked today's net control in at its start: one line in the net.
    ASSERT_TRUE(windowsAgree(1)) << calls(a).join(u' ').toStdString() << " / "
                                 << calls(b).join(u' ').toStdString();
    // The net control's line is already counted.
    qsizetype lines = 1;
    // The calls alternate between positions, so each window must show lines typed at the other.
    for (const auto& [at, call] : {std::pair{&a, "K1ABC"}, std::pair{&b, "W2XYZ"}, std::pair{&a, "N3QRS"}}) {
        ASSERT_NO_FATAL_FAILURE(at->typeLoggedCall(call));
        ASSERT_TRUE(windowsAgree(++lines)) << call << ": " << calls(a).join(u' ').toStdString() << " / "
                                           << calls(b).join(u' ').toStdString();
        // A's list stands for both, since windowsAgree has just found them equal.
        EXPECT_TRUE(pageShows(calls(a))) << call << ": " << qPrintable(page.error());
    }
    EXPECT_EQ(calls(a), (QStringList{QLatin1String(testing::kNetControlCall), QStringLiteral("K1ABC"),
                                     QStringLiteral("W2XYZ"), QStringLiteral("N3QRS")}));
}

} // namespace
} // namespace corvalen
