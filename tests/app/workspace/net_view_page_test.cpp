// The page the members follow the net on, in a real Chromium, served by Mosquitto over WebSockets
// and fed by two logging positions through the same broker.
#include "app/workspace/net_view_publisher.h"
#include "shared_net_fixture.h"
#include "support/browser_page.h"

#include <QDir>
#include <QJsonArray>

namespace corvalen::app {
namespace {

using testing::BrowserPage;

// The page's account: anonymous on the web listener, reading the views and nothing else.
const QString kPageAcl = QStringLiteral("topic read corvalen/+/@view/#\n");
const char* const kMarkup = "<img src=x onerror=alert(1)>";
const char* const kShortMarkup = "<svg onload=alert(1)>"; // fits a city of 25 letters

const QList<stations::StationRecord> kPageStations{
    testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "12/01/2026"),
    testing::member("W2XYZ", "ANN", "SAT", "ALBANY NY", "12/05/2026"),
    testing::member("N3QRS", "JOE", "", "ERIE PA", "12/06/2026"),
    testing::member("K4MRK", kMarkup, "", kShortMarkup, "12/06/2026"),
    testing::member("W5EEE", "EVE", "", "WACO TX", "12/06/2026")};

QString js(const QStringList& calls) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(calls)).toJson(QJsonDocument::Compact));
}

// The calls of the page's list, in its order.
const QString kPageCalls = QStringLiteral(
    "JSON.stringify(Array.from(document.querySelectorAll('#lines > li .call')).map(e => e.textContent))");

class NetViewPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(broker.start(), QString());
        for (const char* name : {"A", "B"}) {
            positions.push_back(
                std::make_unique<Position>(QLatin1String(name), broker.port(), kPageStations));
            views.push_back(std::make_unique<NetViewPublisher>(
                positions.back()->ws, *positions.back()->shared, positions.back()->clock));
        }
        ASSERT_TRUE(waitUntil([&] { return positions[0]->shared->client().status().positions == 2; }));
        ASSERT_TRUE(page.ready()) << qPrintable(page.error());
        ASSERT_TRUE(page.open(QStringLiteral("http://127.0.0.1:%1/?net=MORNING").arg(broker.webPort())))
            << qPrintable(page.error());
        ASSERT_TRUE(
            page.waitFor(QStringLiteral("document.getElementById('connection').textContent === 'LIVE'")))
            << qPrintable(page.error());
    }

    // The page's list is the window's, in its order, at position `p`.
    bool pageShowsListOf(const Position& p) {
        return page.waitFor(kPageCalls + QStringLiteral(" === '%1'").arg(js(p.calls())));
    }
    bool pageText(const char* id, const QString& text) {
        return page.waitFor(QStringLiteral("document.getElementById('%1').textContent === %2")
                                .arg(QLatin1String(id), js({text}).mid(1).chopped(1)));
    }

    testing::MosquittoBroker broker{testing::servingPage(QStringLiteral(CORVALEN_NETVIEW_DIR), kPageAcl)};
    std::vector<std::unique_ptr<Position>> positions;
    std::vector<std::unique_ptr<NetViewPublisher>> views;
    BrowserPage page{QStringLiteral(CORVALEN_TEST_PYTHON), QStringLiteral(CORVALEN_BROWSER_DRIVER)};
};

TEST_F(NetViewPageTest, ThePageFollowsBothPositionsInTheWindowsOrder) {
    Position& a = *positions[0];
    Position& b = *positions[1];
    a.at(7, 1);
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    b.at(7, 2);
    ASSERT_EQ(b.checkIn("W2XYZ"), session::CheckInOutcome::Kind::Logged);
    a.at(7, 3);
    ASSERT_EQ(a.checkIn("N3QRS"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(waitUntil([&] { return a.calls().size() == 3 && b.calls() == a.calls(); }));
    EXPECT_TRUE(pageShowsListOf(a)) << qPrintable(page.error());
    EXPECT_TRUE(pageText("checkins", QStringLiteral("3")));

    b.ws.net().countTraffic();
    b.ws.net().countTraffic();
    ASSERT_TRUE(waitUntil([&] { return a.ws.net().traffic() == 2; }));
    a.ws.net().takeBackTraffic();
    EXPECT_TRUE(pageText("traffic", QStringLiteral("1")));
    // A line taken back at B leaves the page too.
    ASSERT_TRUE(b.ws.net().takeBackLine(b.lineOf(QStringLiteral("K1ABC")), b.ws.table(), b.ws.file()));
    ASSERT_TRUE(waitUntil([&] { return a.calls().size() == 2 && b.calls() == a.calls(); }));
    EXPECT_TRUE(pageShowsListOf(a));
    EXPECT_TRUE(pageText("checkins", QStringLiteral("2")));
    EXPECT_TRUE(page.eval(QStringLiteral("document.querySelector('#positions').textContent"))
                    .toString()
                    .contains(QStringLiteral("B - online")));

    // Find a call: highlighted and told.
    page.eval(QStringLiteral("(() => { const i = document.getElementById('findCall'); i.value = 'n3qrs';"
                             " i.dispatchEvent(new Event('input')); return true; })()"));
    EXPECT_TRUE(pageText("findResult", QStringLiteral("N3QRS IS IN THE NET (LINE 2)")));
    EXPECT_EQ(
        page.eval(QStringLiteral("document.querySelector('#lines li.found .call').textContent")).toString(),
        QStringLiteral("N3QRS"));
    page.eval(QStringLiteral("(() => { const i = document.getElementById('findCall'); i.value = 'K1ABC';"
                             " i.dispatchEvent(new Event('input')); return true; })()"));
    EXPECT_TRUE(pageText("findResult", QStringLiteral("K1ABC IS NOT IN THE NET")));
    EXPECT_EQ(page.eval(QStringLiteral("document.querySelectorAll('#lines li.found').length")).toInt(), 0);
    // New check-ins are told politely.
    a.at(7, 4);
    ASSERT_EQ(a.checkIn("W5EEE"), session::CheckInOutcome::Kind::Logged);
    EXPECT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('announce').textContent.includes('W5EEE')")));
    EXPECT_EQ(
        page.eval(QStringLiteral("document.getElementById('announce').getAttribute('aria-live')")).toString(),
        QStringLiteral("polite"));

    // A new net control at B starts the list again; the page's list is the new one.
    b.at(7, 6);
    b.prompts.answers = {platform::Answer::No};
    ASSERT_TRUE(b.ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false}));
    ASSERT_TRUE(waitUntil([&] { return a.calls() == QStringList{QStringLiteral("W2XYZ")}; }));
    EXPECT_TRUE(pageShowsListOf(a));
    EXPECT_TRUE(pageText("netControl", QStringLiteral("W2XYZ ANN")));
}

// Markup in a name (through the positions) or a call (a view made up on the broker) is shown as
// written and runs nothing.
TEST_F(NetViewPageTest, MarkupShowsAsTextAndRunsNothing) {
    Position& a = *positions[0];
    ASSERT_EQ(a.checkIn("K4MRK"), session::CheckInOutcome::Kind::Logged);
    // As the window shows them (the station file keeps a name of 15 letters, a city of 25).
    const session::CheckInLine line = a.ws.net().line(1);
    ASSERT_TRUE(line.name.startsWith(QStringLiteral("<img"), Qt::CaseInsensitive));
    ASSERT_EQ(line.city.toLower(), QLatin1String(kShortMarkup));
    for (const auto& [field, value] : {std::pair{"name", line.name}, std::pair{"city", line.city}})
        EXPECT_TRUE(page.waitFor(QStringLiteral("document.querySelector('#lines li .%1') !== null &&"
                                                " document.querySelector('#lines li .%1').textContent === %2")
                                     .arg(QLatin1String(field), js({value}).mid(1).chopped(1))))
            << field << qPrintable(page.error());

    // A view of a later day is the page's net; cleared, the day before is back.
    const QByteArray forged =
        QByteArrayLiteral(R"({"v":1,"net":"MORNING","date":"2026-12-13","lines":[{"call":")") + kMarkup +
        QByteArrayLiteral(R"(","name":"X"}],"netControl":{"call":")") + kMarkup +
        QByteArrayLiteral(R"("},"traffic":0,"positions":[]})");
    ASSERT_EQ(broker.publish(QStringLiteral("corvalen/MORNING/@view/2026-12-13"), forged, true), QString());
    EXPECT_TRUE(
        page.waitFor(kPageCalls + QStringLiteral(" === JSON.stringify(['%1'])").arg(QLatin1String(kMarkup))))
        << qPrintable(page.error());
    EXPECT_EQ(page.eval(QStringLiteral("document.querySelectorAll('img, svg').length")).toInt(), 0);
    EXPECT_EQ(page.command({{QStringLiteral("op"), QStringLiteral("alert")}}), QJsonValue());
    EXPECT_EQ(page.error(), QString());
    ASSERT_EQ(broker.publish(QStringLiteral("corvalen/MORNING/@view/2026-12-13"), {}, true), QString());
    EXPECT_TRUE(pageShowsListOf(a));
}

// The broker goes away: the page says so and when it last heard; back, it catches up by itself.
// The page's account reads the views and nothing else, and cannot publish.
TEST_F(NetViewPageTest, OfflineThenCaughtUpAndTheAccountOnlyReads) {
    Position& a = *positions[0];
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(pageShowsListOf(a));
    broker.stop();
    EXPECT_TRUE(page.waitFor(
        QStringLiteral("/^OFFLINE - LAST UPDATED "
                       "\\d\\d:\\d\\d:\\d\\d$/.test(document.getElementById('connection').textContent)")))
        << qPrintable(page.error());
    ASSERT_EQ(a.checkIn("W2XYZ"), session::CheckInOutcome::Kind::Logged);
    ASSERT_EQ(broker.start(), QString());
    EXPECT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('connection').textContent === 'LIVE'"), 60'000));
    EXPECT_TRUE(pageShowsListOf(a));

    // With the page's own MQTT client: a publish is refused (MQTT 5: "not authorized"), and of
    // everything under corvalen/ only the view's topics come (a check-in's change and summary go
    // before its view).
    page.command(
        {{QStringLiteral("op"), QStringLiteral("async")},
         {QStringLiteral("js"),
          QStringLiteral("const done = arguments[0]; window.heard = [];"
                         "const c = mqtt.connect('ws://' + location.host + '/', {protocolVersion: 5});"
                         "window.probe = c;"
                         "c.on('message', (t) => window.heard.push(t));"
                         "c.on('connect', () => c.subscribe('corvalen/#', () => done('subscribed')));")}});
    EXPECT_EQ(page.error(), QString());
    const QJsonValue refused = page.command(
        {{QStringLiteral("op"), QStringLiteral("async")},
         {QStringLiteral("js"),
          QStringLiteral(
              "const done = arguments[0]; window.probe.publish('corvalen/MORNING/@view/2026-12-12', '{}',"
              " {qos: 1, retain: true}, (err, packet) => done(err ? err.code || String(err) :"
              " packet && packet.reasonCode));")}});
    EXPECT_EQ(refused.toInt(), 135) << qPrintable(refused.toVariant().toString() + page.error());
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.heard.length > 0")));
    ASSERT_EQ(a.checkIn("N3QRS"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.heard.length > 1")));
    EXPECT_EQ(page.eval(QStringLiteral(
                  "window.heard.every(t => t.startsWith('corvalen/MORNING/@view/2026-12-12'))")),
              QJsonValue(true))
        << qPrintable(page.eval(QStringLiteral("JSON.stringify(window.heard)")).toString());
    // The view is as the positions left it.
    EXPECT_TRUE(pageShowsListOf(a));
}

// axe-core (a checker written by others) finds no WCAG 2.1 A or AA violation, on a 360-pixel phone
// and a desktop, light and dark, and the phone has no horizontal scroll. The screenshots are left
// in the test output folder, to be looked at.
TEST_F(NetViewPageTest, ReadsOnAPhoneAndADesktopLightAndDarkWithoutAccessibilityViolations) {
    Position& a = *positions[0];
    for (const char* call : {"K1ABC", "W2XYZ", "N3QRS", "K4MRK"})
        ASSERT_EQ(a.checkIn(call), session::CheckInOutcome::Kind::Logged);
    a.ws.net().countTraffic();
    ASSERT_TRUE(pageShowsListOf(a));
    page.eval(QStringLiteral("(() => { const i = document.getElementById('findCall'); i.value = 'W2XYZ';"
                             " i.dispatchEvent(new Event('input')); return true; })()"));
    views[0]->endNet();
    ASSERT_TRUE(page.waitFor(QStringLiteral("!document.getElementById('ended').hidden")));

    const QString output = qEnvironmentVariable("CORVALEN_TEST_OUTPUT", QDir::tempPath());
    ASSERT_TRUE(QDir().mkpath(output));
    const std::tuple<int, int, bool> looks[] = {
        {360, 740, false}, {360, 740, true}, {1280, 800, false}, {1280, 800, true}};
    for (const auto& [width, height, dark] : looks) {
        const QString look = QStringLiteral("%1 px %2").arg(width).arg(dark ? u"dark" : u"light");
        page.command({{QStringLiteral("op"), QStringLiteral("viewport")},
                      {QStringLiteral("width"), width},
                      {QStringLiteral("height"), height},
                      {QStringLiteral("dark"), dark}});
        ASSERT_EQ(page.error(), QString());
        EXPECT_TRUE(page.waitFor(QStringLiteral("document.documentElement.clientWidth === %1 &&"
                                                " matchMedia('(prefers-color-scheme: dark)').matches === %2")
                                     .arg(width)
                                     .arg(dark ? u"true" : u"false")))
            << qPrintable(look);
        EXPECT_LE(page.eval(QStringLiteral("document.documentElement.scrollWidth")).toInt(), width)
            << qPrintable(look);
        const QString shot =
            output + QStringLiteral("/netview-%1-%2.png").arg(width).arg(dark ? u"dark" : u"light");
        page.command({{QStringLiteral("op"), QStringLiteral("screenshot")}, {QStringLiteral("path"), shot}});
        EXPECT_EQ(page.error(), QString());
        const QJsonValue violations =
            page.command({{QStringLiteral("op"), QStringLiteral("axe")},
                          {QStringLiteral("script"), QStringLiteral(CORVALEN_AXE_SCRIPT)}});
        EXPECT_EQ(page.error(), QString());
        EXPECT_EQ(violations, QJsonValue(QJsonArray()))
            << qPrintable(look) << " " << QJsonDocument(violations.toArray()).toJson().toStdString();
    }
}

} // namespace
} // namespace corvalen::app
