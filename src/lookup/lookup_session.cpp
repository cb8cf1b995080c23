/*
 * Carries out callsign lookups: each start creates a Lookup task that reads the chosen service and
 * addresses from the settings, logs in when the kept session does not match the current login,
 * then asks for the call and reports one finished outcome. The LookupSession holds the state
 * shared by every Lookup through its m_session reference: the key, whether it is logged in, and
 * the login the session was opened with. Control runs from run through sendLogin and loginAnswered
 * to sendLookup and lookupAnswered, and a failed transfer goes straight to end.
 */
#include "lookup_session.h"

#include "settings/catalogue.h"

namespace corvalen::lookup {

namespace catalogue = settings;

// A blank address setting falls back to the chosen service's own address, so changing only the
// service also changes where lookups go.
ServiceAddresses serviceAddresses(const platform::SettingsStore& store) {
    ServiceAddresses a;
    a.service = serviceNamed(catalogue::read(store, catalogue::kLookupService));
    const QString xml = catalogue::read(store, catalogue::kLookupXmlUrl).trimmed();
    const QString web = catalogue::read(store, catalogue::kLookupWebUrl).trimmed();
    a.xml = xml.isEmpty() ? defaultXmlUrl(a.service) : QUrl(xml);
    a.web = web.isEmpty() ? defaultWebUrl(a.service) : QUrl(web);
    return a;
}

bool loginStored(const settings::Passwords& passwords) {
    return !passwords.value(catalogue::kQrzPassword).isEmpty();
}

bool loginMayBeOfferedAtStart(const platform::SettingsStore& store) {
    // Only "1", after trimming, counts as ticked; any other stored text allows the offer.
    return catalogue::storedText(store, catalogue::kQrzLoginNotOffered).trimmed() != QLatin1String("1");
}

bool loginOfferedAtStart(const platform::SettingsStore& store, const settings::Passwords& passwords) {
    return loginMayBeOfferedAtStart(store) && !loginStored(passwords);
}

// A task whose transfers are the login (when the session needs one) and the lookup; its deadline is
// the session's time limit.
class LookupSession::Lookup final : public platform::Task {
public:
    Lookup(LookupSession& session, QString call) : m_session(session), m_call(std::move(call)) {
        // One deadline covers the login and the lookup together.
        setDeadline(session.m_timeLimit);
    }

protected:
    void run() override;
    void stop(const QString& reason) override { end({LookupOutcome::Kind::Failed, m_call, {}, reason}); }
    void timedOut() override {
        // The reason names the XML host the lookup was waiting on.
        cancel(QStringLiteral("no answer from %1 in time").arg(m_addresses.xml.host()));
    }

private:
    void sendLogin();
    void sendLookup();
    void loginAnswered(const platform::TransferOutcome& out);
    void lookupAnswered(const platform::TransferOutcome& out);
    void send(const QUrl& url, void (Lookup::*answered)(const platform::TransferOutcome&));
    void end(const LookupOutcome& outcome);

    LookupSession& m_session;
    QString m_call;
    ServiceAddresses m_addresses;
    std::unique_ptr<platform::Transfer> m_transfer;
};

LookupSession::LookupSession(platform::Transfers& transfers, platform::SettingsStore& settings,
                             const settings::Passwords& passwords, std::chrono::milliseconds timeLimit,
                             QObject* parent)
    : QObject(parent), m_transfers(transfers), m_settings(settings), m_passwords(passwords),
      m_timeLimit(timeLimit) {}

LookupSession::~LookupSession() = default;

bool LookupSession::busy() const {
    // m_lookup keeps the last lookup even after it has ended, so busy asks whether that lookup
    // still runs, not whether one exists.
    return m_lookup && m_lookup->isRunning();
}

bool LookupSession::start(const QString& call) {
    if (busy())
        return false;
    if (m_lookup)
        m_lookup.release()->deleteLater(); // it may be emitting its end
    m_lookup = std::make_unique<Lookup>(*this, call);
    m_lookup->start();
    return true;
}

QString LookupSession::currentLogin(const ServiceAddresses& addresses) const {
    // Service, XML address, id and password are joined by newlines, so a change in any of them
    // gives another string, which run compares with m_loginOfSession. The string is never empty,
    // so it also differs from the empty value held before the first login.
    return serviceName(addresses.service) + QLatin1Char('\n') + addresses.xml.toString() + QLatin1Char('\n') +
           catalogue::read(m_settings, catalogue::kQrzId) + QLatin1Char('\n') +
           m_passwords.value(catalogue::kQrzPassword);
}

void LookupSession::Lookup::run() {
    // The addresses are read at every lookup, so a change in the settings takes effect with the
    // next call.
    m_addresses = serviceAddresses(m_session.m_settings);
    // A session opened with another login, or with the other service, is no good for this one.
    if (m_session.m_loginOfSession != m_session.currentLogin(m_addresses))
        m_session.m_loggedIn = false;
    if (m_session.m_loggedIn)
        sendLookup();
    else
        sendLogin();
}

void LookupSession::Lookup::send(const QUrl& url,
                                 void (Lookup::*answered)(const platform::TransferOutcome&)) {
    platform::TransferLimits limits;
    // The connect wait never exceeds the time limit, and a transfer that stays silent for the
    // whole limit stalls; with 15 s, both waits are at most 15 s.
    limits.connectTimeout = std::min(limits.connectTimeout, m_session.m_timeLimit);
    limits.stallTimeout = m_session.m_timeLimit;
    limits.maxBodyBytes = qint64(1) << 20; // a callsign record is a few kilobytes
    // The previous step's transfer is done; it goes once its own signal has returned.
    if (m_transfer)
        m_transfer.release()->deleteLater();
    m_transfer = m_session.m_transfers.get(url, limits);
    // The answer goes to the member that was passed in, login or lookup, with this lookup as the
    // receiver.
    connect(m_transfer.get(), &platform::Transfer::finished, this, answered);
}

void LookupSession::Lookup::sendLogin() {
    const StoredLogin login{catalogue::read(m_session.m_settings, catalogue::kQrzId),
                            m_session.m_passwords.value(catalogue::kQrzPassword)};
    send(loginUrl(m_addresses.service, m_addresses.xml, login), &Lookup::loginAnswered);
}

void LookupSession::Lookup::sendLookup() {
    send(lookupUrl(m_addresses.service, m_addresses.xml, m_session.m_key, m_call), &Lookup::lookupAnswered);
}

void LookupSession::Lookup::loginAnswered(const platform::TransferOutcome& out) {
    if (!out.ok()) {
        end({LookupOutcome::Kind::Failed, m_call, {}, out.error});
        return;
    }
    // A refused login changes nothing: the lookup goes out with the key there is, and the next
    // lookup tries the login again.
    if (const LoginReply reply = parseLoginReply(m_addresses.service, out.body); reply.key) {
        LookupSession& s = m_session;
        s.m_key = *reply.key;
        s.m_loggedIn = true;
        s.m_loginOfSession = s.currentLogin(m_addresses);
        const QString text = sessionKeyText(s.m_key);
        // The key is written only when it has changed, so a repeated login with the same key does
        // not rewrite the settings; a failed write is reported, and the lookup still goes out.
        if (catalogue::read(s.m_settings, catalogue::kQrzSessionKey) != text)
            if (const platform::Result stored =
                    catalogue::write(s.m_settings, catalogue::kQrzSessionKey, text);
                !stored)
                emit s.storeFailed(stored.error());
    }
    sendLookup();
}

void LookupSession::Lookup::lookupAnswered(const platform::TransferOutcome& out) {
    if (!out.ok()) {
        end({LookupOutcome::Kind::Failed, m_call, {}, out.error});
        return;
    }
    const LookupReply reply = parseLookupReply(m_addresses.service, out.body);
    // This lookup still ends with the service's error; only the next lookup sees m_loggedIn false
    // and logs in first.
    if (reply.sessionLost)
        m_session.m_loggedIn = false;
    // An error wins: a reply carrying both an error and callsign fields ends as ServiceError, with
    // no fill.
    if (reply.error)
        end({LookupOutcome::Kind::ServiceError, m_call, {}, *reply.error});
    else
        end({LookupOutcome::Kind::Answered, m_call, panelFill(reply), {}});
}

void LookupSession::Lookup::end(const LookupOutcome& outcome) {
    if (m_transfer) {
        // Disconnecting before the cancel keeps a finished signal from the cancelled transfer from
        // reaching loginAnswered or lookupAnswered once the outcome is settled.
        m_transfer->disconnect(this);
        m_transfer->cancel();
        m_transfer.release()->deleteLater();
    }
    // Answered hands finish an empty failure text, and the other kinds hand it their own text;
    // finished is emitted on the session from finish's callback.
    const QString failure = outcome.kind == LookupOutcome::Kind::Answered ? QString() : outcome.text;
    finish(failure, [session = &m_session, outcome] { emit session->finished(outcome); });
}

} // namespace corvalen::lookup

#include "moc_lookup_session.cpp"
