// The login window of the callsign service: its rules, Change QRZ Login and the offer at start-up.
#include "app/startup/ui/startup_notices.h"
#include "lookup/lookup_session.h"
#include "lookup/ui/qrz_login_window.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace corvalen {
namespace {

namespace catalogue = settings;
using settings::Passwords;

class LoginWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    QString stored(const catalogue::TextSetting& s) const { return catalogue::read(*settings, s); }
    QString noShowText() const { return catalogue::storedText(*settings, catalogue::kQrzLoginNotOffered); }

    // The modal window a command opened, looked at by `inspect` and then closed with Cancel.
    // Returns false when no such window came up.
    bool whileModal(const std::function<void(lookup::QrzLoginWindow&)>& inspect,
                    const std::function<void()>& open) {
        bool seen = false;
        // Looks whenever the event loop runs: inside the window's own loop once it is up. The command
        // returns when that window closed, or at once when it opened none.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* w = qobject_cast<lookup::QrzLoginWindow*>(QApplication::activeModalWidget());
            if (!w || seen)
                return;
            seen = true;
            inspect(*w);
            w->cancel->click();
        });
        look.start(0);
        open();
        return seen;
    }
};

TEST_F(LoginWindowTest, OkWaitsForAPasswordAndStoresTheLogin) {
    lookup::QrzLoginWindow w(*settings, *passwords, prompts);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.objectName(), QStringLiteral("frmQRZ"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QRZ LOGIN"));
    EXPECT_FALSE(w.ok->isEnabled());
    EXPECT_TRUE(w.title->toPlainText().startsWith(QLatin1String("This build changes the way")));
    EXPECT_TRUE(w.title->toPlainText().endsWith(QLatin1String("PROGRAM WILL ASK EVERY TIME IT RUNS.")));
    ASSERT_TRUE(w.grab().save(testing::testOutputFolder() + QStringLiteral("/qrz_login_window.png")));

    // Leaving an empty password box: OK stays off, "DO NOT ASK AGAIN" stays on, and Tab goes on
    // through SERVICE to it, where the space bar ticks it.
    w.password->setFocus();
    QTest::keyClick(w.password, Qt::Key_Tab);
    EXPECT_FALSE(w.ok->isEnabled());
    EXPECT_TRUE(w.noShow->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.service);
    QTest::keyClick(w.service, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.noShow);
    QTest::keyClick(w.noShow, Qt::Key_Space);
    EXPECT_EQ(noShowText(), QStringLiteral("1"));
    QTest::keyClick(w.noShow, Qt::Key_Space);
    EXPECT_EQ(noShowText(), QStringLiteral("0"));

    // A password typed and left: OK on, "DO NOT ASK AGAIN" off.
    w.password->setFocus();
    QTest::keyClicks(w.password, QStringLiteral("secret"));
    EXPECT_FALSE(w.ok->isEnabled()); // not before the box is left
    QTest::keyClick(w.password, Qt::Key_Tab);
    EXPECT_TRUE(w.ok->isEnabled());
    EXPECT_FALSE(w.noShow->isEnabled());

    // No user id: the focus goes there and nothing is stored.
    w.ok->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.userId);
    EXPECT_FALSE(passwords->known(catalogue::kQrzPassword));

    QTest::keyClicks(w.userId, QStringLiteral("sally"));
    w.service->setCurrentText(QStringLiteral("HamQTH"));
    w.ok->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(stored(catalogue::kQrzId), QStringLiteral("username=sally;"));
    EXPECT_EQ(stored(catalogue::kLookupService), QStringLiteral("HamQTH"));
    // The password for this run at once, in the desktop's secret store for the next, never in the
    // settings file.
    EXPECT_EQ(passwords->value(catalogue::kQrzPassword), QStringLiteral("password=secret"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return secretStore.value(Passwords::secretName(catalogue::kQrzPassword)) ==
               QLatin1String("password=secret");
    }));
    QFile file(home.folders.configFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("secret"));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(LoginWindowTest, DoNotAskAgainIsStoredAsClickedAndChangeQrzLoginUnticksIt) {
    {
        lookup::QrzLoginWindow w(*settings, *passwords, prompts);
        w.show();
        QTest::mouseClick(w.noShow, Qt::LeftButton, {}, QPoint(5, w.noShow->height() / 2));
        EXPECT_EQ(noShowText(), QStringLiteral("1"));
        w.cancel->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    open();
    bool ticked = true;
    bool enabled = false;
    EXPECT_TRUE(whileModal(
        [&](lookup::QrzLoginWindow& w) {
            ticked = w.noShow->isChecked();
            enabled = w.noShow->isEnabled();
        },
        [&] { child<QAction>("mnuOptionsChangeQRZLogin")->trigger(); }));
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(noShowText(), QStringLiteral("0"));
    EXPECT_EQ(child<QAction>("mnuOptionsChangeQRZLogin")->text(), QStringLiteral("Change &QRZ Login"));
}

TEST_F(LoginWindowTest, TheLoginIsOfferedAtStartOnlyWithoutAPasswordAndUnlessDeclined) {
    struct Case {
        const char* password;
        const char* noShow;
        bool offered;
    };
    for (const Case c : {Case{"", "", true}, Case{"", "0", true}, Case{"", "1", false},
                         Case{"password=x", "", false}, Case{"password=x", "0", false}}) {
        SCOPED_TRACE(std::string(c.password) + "/" + c.noShow);
        platform::MemorySettingsStore store;
        platform::MemorySecretStore secrets;
        ASSERT_TRUE(
            store.save(QStringLiteral("Settings"), QStringLiteral("chkNoShow"), QLatin1String(c.noShow)));
        // The password as an earlier run kept it: in the secret store.
        secrets.write(catalogue::Passwords::secretName(catalogue::kQrzPassword), QLatin1String(c.password),
                      nullptr, {});
        catalogue::Passwords thisRun(secrets, store);
        bool read = false;
        thisRun.fetch({catalogue::kQrzPassword}, &thisRun, [&] { read = true; });
        ASSERT_TRUE(testing::waitUntil([&] { return read; }));
        EXPECT_EQ(lookup::loginOfferedAtStart(store, thisRun), c.offered);
    }

    // Offered in the splash's load, and waited for; the password is not typed in capitals.
    app::DialogStartupNotices notices(QSize(1280, 1024), *settings, *passwords, prompts, keyboard);
    keyboard.caps = true;
    bool capsWhileOpen = true;
    QWidget* focus = nullptr;
    EXPECT_TRUE(whileModal(
        [&](lookup::QrzLoginWindow& w) {
            capsWhileOpen = keyboard.caps;
            focus = w.focusWidget();
            EXPECT_EQ(focus, w.userId);
        },
        [&] { notices.offerLookupLogin(); }));
    EXPECT_FALSE(capsWhileOpen);
    EXPECT_TRUE(keyboard.caps); // calls are typed in capitals again
}

} // namespace
} // namespace corvalen
