// The right-click lookup on unknown calls, against a stand-in for both callsign services, and the
// login window.
#include "lookup/lookup_requests.h"
#include "lookup/lookup_session.h"
#include "lookup/ui/lookup_controller.h"
#include "lookup/ui/qrz_login_window.h"
#include "main_window_fixture.h"
#include "support/lookup_server.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace corvalen {
namespace {

namespace catalogue = settings;
using namespace std::chrono_literals;
using testing::member;

const QString kWeb = QStringLiteral("http://pages.example/");

class LookupWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(server.error(), QString());
        testing::writeStationFile(home.folders.stationFile(),
                                  {member("N2XYZ", "ANN", "TUE", "ALBANY NY", "11/03/2026")});
        afterFirstRun(false);
        setNetControlToday(QStringLiteral("ANN"), QStringLiteral("N2XYZ"));
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kLookupXmlUrl, server.xmlUrl().toString()));
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kLookupWebUrl, kWeb));
    }

    void start() {
        open();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void storeLogin(const QString& user, const QString& password, const char* service = "QRZ") {
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kQrzId, lookup::storedIdOf(user)));
        // As an earlier run kept it: in the desktop's secret store.
        secretStore.write(catalogue::Passwords::secretName(catalogue::kQrzPassword),
                          lookup::storedPasswordOf(password), nullptr, {});
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kLookupService, QLatin1String(service)));
    }

    // Right-clicks the unknown call and waits for the answer, if one is awaited.
    void lookUp(const QString& call) {
        const int row = int(lines("lstNF").indexOf(call));
        ASSERT_GE(row, 0) << call.toStdString();
        clickItem("lstNF", row, Qt::RightButton);
        ASSERT_TRUE(testing::waitUntil([&] { return !lookups().busy(); }, 60s));
    }

    lookup::LookupController& lookups() const { return *window->findChild<lookup::LookupController*>(); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QWidget* panel() const { return child<QWidget>("fraAdd"); }
    // The member panel is made when a command first opens it.
    bool panelShown() const { return panel() && panel()->isVisible(); }

    testing::LookupServer server;
};

TEST_F(LookupWindowTest, WithoutALoginTheWebPageOpensAndTheServiceIsNotAsked) {
    start();
    enter(QStringLiteral("W9XYZ"));
    lookUp(QStringLiteral("W9XYZ"));
    EXPECT_EQ(shell.opened, QList<QUrl>({QUrl(kWeb + QStringLiteral("db/W9XYZ"))}));
    EXPECT_EQ(server.queries(), QStringList());
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W9XYZ"));
    EXPECT_EQ(QApplication::focusWidget(), box("txtName"));
}

class LookupThroughService : public LookupWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool hamQth() const { return QLatin1String(GetParam()) == QLatin1String("HamQTH"); }
};

TEST_P(LookupThroughService, TheFirstLookupLogsInAndLaterOnesOnlyLookUp) {
    storeLogin(QStringLiteral("sally"), QStringLiteral("secret"), GetParam());
    start();
    enter(QStringLiteral("W9XYZ"));
    enter(QStringLiteral("K5MS"));
    lookUp(QStringLiteral("W9XYZ"));
    const QStringList first = hamQth()
                                  ? QStringList{QStringLiteral("u=sally&p=secret"),
                                                QStringLiteral("id=09b0ae90050be03c452ad235a1f2915ad684393c&"
                                                               "callsign=W9XYZ&prg=Qtx")}
                                  : QStringList{QStringLiteral("username=sally;password=secret"),
                                                QStringLiteral("s=f00dfeed0123;callsign=W9XYZ")};
    EXPECT_EQ(server.queries(), first);
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W9XYZ"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("FRED"));
    EXPECT_EQ(box("txtCS")->text(), QStringLiteral("PHOENIX AZ"));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(catalogue::read(*settings, catalogue::kQrzSessionKey),
              hamQth() ? QStringLiteral("s=09b0ae90050be03c452ad235a1f2915ad684393c;")
                       : QStringLiteral("s=f00dfeed0123;"));
    if (hamQth()) {
        ASSERT_TRUE(
            window->grab().save(testing::testOutputFolder() + QStringLiteral("/lookup_filled_panel.png")));
    }

    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    lookUp(QStringLiteral("K5MS"));
    EXPECT_EQ(server.queries().mid(2).size(), 1);
    EXPECT_TRUE(server.queries().last().contains(QLatin1String("callsign=K5MS")));
    EXPECT_EQ(box("txtCS")->text(), QStringLiteral("JACKSON"));
}

struct ReplyCase {
    const char* call;
    const char* name; // what the panel shows afterwards
    const char* city;
    const char* qrzError; // the message box's text, when the service answers with an error
    const char* hamQthError;
};

TEST_P(LookupThroughService, EachReplyFillsThePanelByTheRules) {
    const ReplyCase cases[] = {
        {"W9XYZ", "FRED", "PHOENIX AZ", nullptr, nullptr},
        {"K5MS", "ANN", "JACKSON", nullptr, nullptr},
        {"N0FN", "", "OMAHA NE", nullptr, nullptr},            // no first name
        {"KE5AMP", "ZOË", "TOWN & COUNTRY", nullptr, nullptr}, // entities, an empty state
        {"WA1UNI", "?UKASZ", "GDA?SK", nullptr, nullptr},      // letters the file cannot hold
        {"W0ZZZ", "", "", "Not found: W0ZZZ", "Callsign not found"}};
    storeLogin(QStringLiteral("sally"), QStringLiteral("secret"), GetParam());
    start();
    for (const ReplyCase& c : cases)
        enter(QLatin1String(c.call));
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.call);
        prompts.asked.clear();
        lookUp(QLatin1String(c.call));
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(box("txtCall")->text(), QLatin1String(c.call));
        EXPECT_EQ(box("txtName")->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(box("txtCS")->text(), QString::fromUtf8(c.city));
        if (const char* error = hamQth() ? c.hamQthError : c.qrzError) {
            ASSERT_EQ(prompts.asked.size(), 1u);
            EXPECT_EQ(prompts.asked[0].title, QString());
            EXPECT_EQ(prompts.asked[0].text, QLatin1String(error));
            EXPECT_EQ(prompts.asked[0].buttons, platform::Buttons::Ok);
        } else {
            EXPECT_TRUE(prompts.asked.empty());
        }
        QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    }
}

TEST_P(LookupThroughService, APasswordWithSeparatorsArrivesAsTyped) {
    storeLogin(QStringLiteral("sally"), QStringLiteral("a;b#c d"), GetParam());
    start();
    enter(QStringLiteral("W9XYZ"));
    lookUp(QStringLiteral("W9XYZ"));
    EXPECT_EQ(server.queries().value(0), hamQth() ? QStringLiteral("u=sally&p=a%3Bb%23c%20d")
                                                  : QStringLiteral("username=sally;password=a%3Bb%23c%20d"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("FRED")); // the stand-in took the password
    EXPECT_EQ(passwords->value(catalogue::kQrzPassword), QStringLiteral("password=a;b#c d"));
}

INSTANTIATE_TEST_SUITE_P(Services, LookupThroughService, ::testing::Values("QRZ", "HamQTH"));

TEST_F(LookupWindowTest, AServiceThatNeverAnswersHoldsNothingUp) {
    storeLogin(QStringLiteral("sally"), QStringLiteral("secret"));
    start();
    enter(QStringLiteral("W9XYZ"));
    lookUp(QStringLiteral("W9XYZ")); // logged in
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    enter(QStringLiteral("W0WAT"));

    QElapsedTimer clock;
    clock.start();
    clickItem("lstNF", int(lines("lstNF").indexOf(QStringLiteral("W0WAT"))), Qt::RightButton);
    EXPECT_TRUE(panelShown()); // at once, before any answer
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W0WAT"));
    ASSERT_TRUE(
        testing::waitUntil([&] { return !server.queries().filter(QStringLiteral("W0WAT")).isEmpty(); }));
    const qsizetype sent = server.queries().size();
    clickItem("lstNF", 0, Qt::RightButton); // ignored while the first is awaited
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W0WAT"));
    // The window keeps working meanwhile: the operator types the name.
    box("txtName")->setFocus();
    QTest::keyClicks(box("txtName"), QStringLiteral("walt"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("WALT"));

    ASSERT_TRUE(testing::waitUntil([&] { return !lookups().session().busy(); }, 60s));
    // Ended by the 15 s time limit, not by the transfer's 30 s stall time-out: the bound leaves a
    // loaded machine ten seconds to notice.
    EXPECT_LT(clock.elapsed(), 25'000);
    EXPECT_EQ(server.queries().size(), sent) << "the second click was sent after all";
    EXPECT_FALSE(lookups().session().busy()) << "the second click was kept for later";
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W0WAT"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("WALT"));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(LookupWindowTest, AnAnswerForAPanelTheOperatorClosedIsDropped) {
    storeLogin(QStringLiteral("sally"), QStringLiteral("secret"));
    start();
    enter(QStringLiteral("W9XYZ"));
    clickItem("lstNF", 0, Qt::RightButton);
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return !lookups().session().busy(); }, 60s));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(box("txtName")->text(), QString());
    EXPECT_EQ(box("txtCall")->text(), QString());
}

} // namespace
} // namespace corvalen
