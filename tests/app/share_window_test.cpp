// Two main windows as positions of one net on a real Mosquitto broker: what is typed at one is
// shown at the other, the indicator beside the counts says how the share stands, and File > Share
// Net leaves the shared net.
#include "app/share_net_dialog.h"
#include "main_window_fixture.h"
#include "platform/event_log.h"
#include "support/mosquitto_broker.h"
#include "support/wait.h"

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

namespace corvalen::testing {
namespace {

namespace catalogue = ::corvalen::settings;

class SharingWindow : public MainWindowFixture {
public:
    SharingWindow(int port, const char* position, bool knowsN3QRS = true) {
        QList<stations::StationRecord> known{member("K1ABC", "BOB", "", "ROCKPORT ME", "12/01/2026"),
                                             member("W2XYZ", "ANN", "SAT", "ALBANY NY", "12/05/2026")};
        if (knowsN3QRS)
            known.push_back(member("N3QRS", "JOE", "", "ERIE PA", "12/06/2026"));
        writeStationFile(home.folders.stationFile(), known);
        afterFirstRun(true);
        EXPECT_TRUE(catalogue::write(*settings, catalogue::kShareBrokerUrl,
                                     QStringLiteral("mqtt://127.0.0.1:%1/MORNING").arg(port)));
        EXPECT_TRUE(catalogue::write(*settings, catalogue::kSharePosition, QLatin1String(position)));
    }
    // No broker address kept; the broker's user N0LOG in the settings, its password in the store.
    void keepN0logsAccountWithoutAnAddress() {
        storeText(catalogue::kShareBrokerUrl, "");
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kShareUser, QStringLiteral("N0LOG")));
        secretStore.write(catalogue::Passwords::secretName(catalogue::kSharePassword),
                          QStringLiteral("s3cretPW"), nullptr, {});
    }
    QString indicator() const {
        auto* label = child<QLabel>("lblShare");
        return label->isVisibleTo(window.get()) ? label->text() : QString();
    }
};

TEST(ShareWindowTest, LinesTypedAtOnePositionAppearAtTheOtherAndTheIndicatorFollowsTheBroker) {
    MosquittoBroker broker;
    ASSERT_EQ(broker.start(), QString());
    // The net's view for its page, as anyone on the broker reads it.
    QProcess views;
    views.start(QStringLiteral("mosquitto_sub"),
                {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(broker.port()), QStringLiteral("-t"),
                 QStringLiteral("corvalen/MORNING/@view/+")});
    QByteArray lastView;
    SharingWindow a(broker.port(), "A");
    SharingWindow b(broker.port(), "B", false);
    a.open();
    b.open();
    const QString both = QStringLiteral("SHARED: 2 POSITIONS");
    ASSERT_TRUE(waitUntil([&] { return a.indicator() == both && b.indicator() == both; }));

    a.enter(QStringLiteral("K1ABC"));
    b.clock.set(b.clock.now().addSecs(60));
    b.enter(QStringLiteral("W2XYZ"));
    const QStringList lines{QStringLiteral(" K1ABC BOB   ROCKPORT ME"),
                            QStringLiteral(" W2XYZ ANN  SAT ALBANY NY")};
    ASSERT_TRUE(waitUntil([&] { return a.lines("lst1") == lines && b.lines("lst1") == lines; }));
    EXPECT_TRUE(waitUntil([&] {
        while (views.canReadLine())
            lastView = views.readLine();
        return lastView.contains(R"("call":"K1ABC")") && lastView.contains(R"("call":"W2XYZ")");
    })) << lastView.toStdString();
    EXPECT_EQ(a.child<QLabel>("lblChkins")->text(), QStringLiteral("2"));
    auto* list = b.child<QAbstractItemView>("lst1");
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("LOGGED BY A AT 07:00:00"));
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("LOGGED BY B AT 07:01:00"));

    // A call B's database lacks: its line at B, and the call in B's UNKNOWN list to be added there.
    a.clock.set(a.clock.now().addSecs(120));
    a.enter(QStringLiteral("N3QRS"));
    ASSERT_TRUE(waitUntil([&] { return b.lines("lst1").size() == 3; }));
    EXPECT_EQ(b.lines("lstNF"), QStringList{QStringLiteral("N3QRS")});
    EXPECT_TRUE(a.lines("lstNF").isEmpty());

    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return a.indicator() == QStringLiteral("SHARE OFFLINE - 0 WAITING"); }));
    ASSERT_EQ(broker.start(), QString());
    ASSERT_TRUE(waitUntil([&] { return a.indicator() == both && b.indicator() == both; }));

    // File > Share Net, Leave: the indicator goes, the list stays.
    a.window->findChild<QAction*>(QStringLiteral("mnuFileShareNet"))->trigger();
    auto* dialog = a.window->findChild<QDialog*>(QStringLiteral("frmShareNet"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("cmdShareLeave"))->click();
    EXPECT_EQ(a.indicator(), QString());
    EXPECT_EQ(a.lines("lst1").mid(0, 2), lines);
    EXPECT_EQ(a.child<QAbstractItemView>("lst1")->model()->index(0, 0).data(Qt::ToolTipRole), QVariant());
    ASSERT_TRUE(waitUntil([&] { return b.indicator() == QStringLiteral("SHARED: 1 POSITIONS"); }));
}

// A broker that lets in the user N0LOG with its password, and no one else.
BrokerSecurity n0logOnly() {
    BrokerSecurity security;
    security.user = QStringLiteral("N0LOG");
    security.password = QStringLiteral("s3cretPW");
    return security;
}

// The address of the report, as an older version kept it: refused (no such port) on the status
// line and in the log, and its password in neither.
TEST(ShareWindowTest, ARefusedAddressIsToldWithoutItsPassword) {
    SharingWindow position(1883, "");
    const platform::EventLog log(platform::eventLogFile(position.home.folders.dataFolder), position.clock);
    position.storeText(catalogue::kShareBrokerUrl, "mqtt://N0LOG:s3cretPW@127.0.0.1:99999/NET");
    position.open();
    const QString status = position.child<QLabel>("lblStatus")->text();
    EXPECT_TRUE(status.contains(QStringLiteral("NET NOT SHARED"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("mqtt://N0LOG:***@127.0.0.1:99999/NET")))
        << status.toStdString();
    QFile file(log.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray logged = file.readAll();
    EXPECT_TRUE(logged.contains("net not shared")) << logged.constData();
    EXPECT_FALSE(logged.contains("s3cretPW") || status.contains(QStringLiteral("s3cretPW")));
}

// --share names no user: the user and password kept in the settings (the password in the secret
// store) join a broker that lets no one in without them, as the position of that user. Where the
// store has not answered yet, the join goes on once it has.
TEST(ShareWindowTest, ARunsShareAddressJoinsWithTheKeptUserAndPassword) {
    MosquittoBroker broker(n0logOnly());
    ASSERT_EQ(broker.start(), QString());
    SharingWindow a(broker.port(), "");
    ASSERT_NO_FATAL_FAILURE(a.keepN0logsAccountWithoutAnAddress());
    app::ShareOverride run;
    run.address = *share::parseShareAddress(QStringLiteral("mqtt://127.0.0.1:%1/MORNING").arg(broker.port()));
    a.secretStore.hold();
    a.window = a.makeWindow();
    a.window->setShareOverride(run);
    a.window->load();
    EXPECT_EQ(a.indicator(), QString());
    a.secretStore.release();
    ASSERT_TRUE(waitUntil([&] { return a.indicator() == QStringLiteral("SHARED: 1 POSITIONS"); }))
        << a.indicator().toStdString() << " / " << a.child<QLabel>("lblShare")->toolTip().toStdString();
    a.enter(QStringLiteral("K1ABC"));
    ASSERT_TRUE(waitUntil([&] {
        return a.child<QAbstractItemView>("lst1")
            ->model()
            ->index(0, 0)
            .data(Qt::ToolTipRole)
            .toString()
            .startsWith(QStringLiteral("LOGGED BY N0LOG "));
    }));
}

// File > Share Net on a position that does not share yet: the kept password is read into the
// dialog (hidden), so Join with a new address keeps it and joins a broker that requires it.
TEST(ShareWindowTest, ShareNetShowsTheKeptPasswordAndJoinKeepsIt) {
    MosquittoBroker broker(n0logOnly());
    ASSERT_EQ(broker.start(), QString());
    SharingWindow a(broker.port(), "");
    ASSERT_NO_FATAL_FAILURE(a.keepN0logsAccountWithoutAnAddress());
    a.open();
    EXPECT_EQ(a.indicator(), QString());
    a.window->findChild<QAction*>(QStringLiteral("mnuFileShareNet"))->trigger();
    QDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = a.window->findChild<QDialog*>(QStringLiteral("frmShareNet"))); }));
    auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("txtSharePassword"));
    EXPECT_EQ(password->text(), QStringLiteral("s3cretPW"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    dialog->findChild<QLineEdit*>(QStringLiteral("txtShareURL"))
        ->setText(QStringLiteral("mqtt://127.0.0.1:%1/MORNING").arg(broker.port()));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdShareJoin"))->click();
    ASSERT_TRUE(waitUntil([&] { return a.indicator() == QStringLiteral("SHARED: 1 POSITIONS"); }))
        << a.child<QLabel>("lblShare")->toolTip().toStdString();
    EXPECT_EQ(a.secretStore.value(catalogue::Passwords::secretName(catalogue::kSharePassword)),
              QStringLiteral("s3cretPW"));
}

// The page's address follows the fields as they are typed, and its QR code reads back as it
// (zbarimg, a reader written by others).
TEST(ShareWindowTest, ShareNetShowsThePagesAddressAndAQrCodeThatReadsBackAsIt) {
    app::ShareSettings values;
    values.brokerUrl = QStringLiteral("mqtts://relay:pw@broker.example.org:8883/MORNING");
    app::ShareNetDialog dialog(values, false);
    auto* page = dialog.findChild<QLabel*>(QStringLiteral("lblSharePage"));
    auto* qr = dialog.findChild<QLabel*>(QStringLiteral("lblShareQR"));
    const auto decoded = [&] {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        if (!qr->pixmap().save(file))
            return QStringLiteral("(not saved)");
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        if (!waitForExit(zbar))
            return QStringLiteral("(zbarimg did not end)");
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    };
    const std::pair<const char*, const char*> cases[] = {
        {"", "http://broker.example.org:8080/?net=MORNING"},
        {"https://net.example.org/live/", "https://net.example.org/live/?net=MORNING"},
        {"http://10.0.0.5:9001", "http://10.0.0.5:9001/?net=MORNING"}};
    for (const auto& [pageUrl, address] : cases) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtSharePageURL"))->setText(QLatin1String(pageUrl));
        EXPECT_EQ(page->text(), QLatin1String(address)) << pageUrl;
        EXPECT_EQ(dialog.pageAddress(), QLatin1String(address));
        EXPECT_EQ(decoded(), QLatin1String(address)) << pageUrl;
    }
    // Another net named: its page.
    dialog.findChild<QLineEdit*>(QStringLiteral("txtShareNet"))->setText(QStringLiteral("EVENING"));
    EXPECT_EQ(decoded(), QStringLiteral("http://10.0.0.5:9001/?net=EVENING"));
    // No address makes no page, and no code to scan.
    for (const char* pageUrl : {"ftp://host/", "http://host/?net=X", "javascript:alert(1)"}) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtSharePageURL"))->setText(QLatin1String(pageUrl));
        EXPECT_EQ(dialog.pageAddress(), QString()) << pageUrl;
        EXPECT_FALSE(qr->isVisibleTo(&dialog)) << pageUrl;
    }
}

} // namespace
} // namespace corvalen::testing
