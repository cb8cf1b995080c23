/*
 * Drives LookupSession end to end against a local test lookup server over real transfers. The
 * fixture writes the server's address and a stored login into an in-memory settings store and
 * secret store. Each lookUp starts one lookup and waits for its finished signal. The server's
 * cumulative query log shows when the session logs in and when it reuses its key. It also shows
 * that the session logs in again after a lost session or a changed service or password, and how a
 * time limit or an unreachable server ends a lookup.
 */
#include "lookup/lookup_session.h"
#include "platform/curl_transfers.h"
#include "platform/secret_store.h"
#include "settings/catalogue.h"
#include "support/lookup_server.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace corvalen::lookup {
namespace {

namespace catalogue = settings;

class LookupSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must have started before its address is written into the settings.
        ASSERT_EQ(server.error(), QString());
        ASSERT_TRUE(catalogue::write(store, catalogue::kLookupXmlUrl, server.xmlUrl().toString()));
        // Every test starts logged in as the default user; a test may call login again to replace
        // that user.
        login(QStringLiteral("sally"));
    }

    void login(const QString& user) {
        ASSERT_TRUE(catalogue::write(store, catalogue::kQrzId, storedIdOf(user)));
        // The password goes through Passwords into the secret store, while the id goes into the
        // plain settings store.
        passwords.keep(catalogue::kQrzPassword, storedPasswordOf(QStringLiteral("secret")), nullptr, {});
    }

    LookupOutcome lookUp(LookupSession& session, const QString& call) {
        // The spy is attached before start so that a lookup which finishes at once is still
        // caught.
        QSignalSpy done(&session, &LookupSession::finished);
        EXPECT_TRUE(session.start(call));
        EXPECT_FALSE(session.start(call)); // one at a time
        EXPECT_TRUE(testing::waitUntil([&] { return !done.isEmpty(); }));
        // If the wait ran out, an empty outcome is returned, so the expectations fail instead of
        // indexing an empty spy.
        return done.isEmpty() ? LookupOutcome{} : done.first().first().value<LookupOutcome>();
    }

    // The server's log keeps every query since it started, so callers slice it from an earlier
    // count.
    QStringList queriesSince(qsizetype before) const { return server.queries().mid(before); }

    testing::LookupServer server;
    platform::MemorySettingsStore store;
    platform::MemorySecretStore secrets;
    settings::Passwords passwords{secrets, store};
    platform::CurlTransfers transfers;
};

// The "nokey" login gives no key, yet the lookup still goes out with "s=". The server answers
// Session Timeout and no key is stored, so the next lookup logs in again.
TEST_F(LookupSessionTest, ALoginWithoutAKeyIsTriedAgainAtTheNextLookup) {
    login(QStringLiteral("nokey"));
    LookupSession session(transfers, store, passwords);
    const LookupOutcome first = lookUp(session, QStringLiteral("W9XYZ"));
    EXPECT_EQ(server.queries(), QStringList({QStringLiteral("username=nokey;password=secret"),
                                             QStringLiteral("s=;callsign=W9XYZ")}));
    EXPECT_EQ(first.kind, LookupOutcome::Kind::ServiceError);
    EXPECT_EQ(first.text, QStringLiteral("Session Timeout"));
    EXPECT_EQ(catalogue::read(store, catalogue::kQrzSessionKey), QString());

    login(QStringLiteral("sally"));
    const LookupOutcome second = lookUp(session, QStringLiteral("W9XYZ"));
    // The two queries of the first attempt are skipped; the new login's key is used and then kept
    // in the settings.
    EXPECT_EQ(queriesSince(2), QStringList({QStringLiteral("username=sally;password=secret"),
                                            QStringLiteral("s=f00dfeed0123;callsign=W9XYZ")}));
    EXPECT_EQ(second.kind, LookupOutcome::Kind::Answered);
    EXPECT_EQ(catalogue::read(store, catalogue::kQrzSessionKey), QStringLiteral("s=f00dfeed0123;"));
}

TEST_F(LookupSessionTest, ASessionTheServiceEndedIsOpenedAgainAtTheNextLookup) {
    for (const char* service : {"QRZ", "HamQTH"}) {
        SCOPED_TRACE(service);
        // The service is read from the settings, and each service gets a fresh session.
        ASSERT_TRUE(catalogue::write(store, catalogue::kLookupService, QLatin1String(service)));
        LookupSession session(transfers, store, passwords);
        ASSERT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
        const qsizetype before = server.queries().size();
        EXPECT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
        EXPECT_EQ(queriesSince(before).size(), 1); // logged in: the lookup only
        // This call yields a service error that ends the session, so loggedIn becomes false.
        EXPECT_EQ(lookUp(session, QStringLiteral("TIMEOUT")).kind, LookupOutcome::Kind::ServiceError);
        EXPECT_FALSE(session.loggedIn());
        const qsizetype after = server.queries().size();
        EXPECT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
        EXPECT_EQ(queriesSince(after).size(), 2); // the login again, then the lookup
    }
}

TEST_F(LookupSessionTest, AChangedLoginOrServiceOpensANewSession) {
    LookupSession session(transfers, store, passwords);
    ASSERT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
    // Changed after the session was built, yet the next lookup starts with a HamQth login (the
    // query after the Qrz login and lookup).
    ASSERT_TRUE(catalogue::write(store, catalogue::kLookupService, QStringLiteral("HamQTH")));
    EXPECT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
    EXPECT_EQ(server.queries().mid(2).value(0), QStringLiteral("u=sally&p=secret"));

    // A new password also forces a fresh login, sent with its reserved characters escaped.
    passwords.keep(catalogue::kQrzPassword, storedPasswordOf(QStringLiteral("a;b#c d")), nullptr, {});
    EXPECT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
    EXPECT_EQ(server.queries().mid(4).value(0), QStringLiteral("u=sally&p=a%3Bb%23c%20d"));
}

TEST_F(LookupSessionTest, AServiceThatNeverAnswersEndsTheLookupAtTheTimeLimit) {
    const std::chrono::milliseconds limit(1'500);
    // The limit passed here bounds each whole lookup.
    LookupSession session(transfers, store, passwords, limit);
    // The first lookup logs in, so the timed one measures only the unanswered lookup.
    ASSERT_EQ(lookUp(session, QStringLiteral("W9XYZ")).kind, LookupOutcome::Kind::Answered);
    QElapsedTimer clock;
    clock.start();
    const LookupOutcome out = lookUp(session, QStringLiteral("W0WAT"));
    EXPECT_EQ(out.kind, LookupOutcome::Kind::Failed);
    // A failed outcome still names its call.
    EXPECT_EQ(out.call, QStringLiteral("W0WAT"));
    // Ended by the time limit, not by the transfer's 30 s stall time-out: up to five times the
    // limit for a loaded machine to notice, still far below what would end it otherwise.
    EXPECT_LT(clock.elapsed(), 5 * limit.count());
    // Once the limit ends the lookup, the session is no longer busy, so start is accepted again.
    EXPECT_FALSE(session.busy());
    // The next lookup goes out as usual.
    EXPECT_EQ(lookUp(session, QStringLiteral("K5MS")).kind, LookupOutcome::Kind::Answered);
}

TEST_F(LookupSessionTest, AnUnreachableServiceIsAFailureNotAnAnswer) {
    ASSERT_TRUE(
        catalogue::write(store, catalogue::kLookupXmlUrl, QStringLiteral("http://127.0.0.1:1/xml/current/")));
    LookupSession session(transfers, store, passwords);
    const LookupOutcome out = lookUp(session, QStringLiteral("W9XYZ"));
    EXPECT_EQ(out.kind, LookupOutcome::Kind::Failed);
    // The login that failed is named without its password: the reason may be logged.
    EXPECT_TRUE(out.text.contains(QStringLiteral("username=sally;password=***"))) << out.text.toStdString();
    EXPECT_FALSE(out.text.contains(QStringLiteral("secret"))) << out.text.toStdString();
    // After the failed login the session is left logged out.
    EXPECT_FALSE(session.loggedIn());
}

} // namespace
} // namespace corvalen::lookup
