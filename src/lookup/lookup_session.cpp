#include "lookup_session.h"

#include "settings/catalogue.h"

namespace corvalen::lookup {

namespace catalogue = settings;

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
    return catalogue::storedText(store, catalogue::kQrzLoginNotOffered).trimmed() != QLatin1String("1");
}

bool loginOfferedAtStart(const platform::SettingsStore& store, const settings::Passwords& passwords) {
    return loginMayBeOfferedAtStart(store) && !loginStored(passwords);
}

LookupSession::LookupSession(platform::Transfers& transfers, platform::SettingsStore& settings,
                             const settings::Passwords& passwords, std::chrono::milliseconds timeLimit,
                             QObject* parent)
    : QObject(parent), m_transfers(transfers), m_settings(settings), m_passwords(passwords) {
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(timeLimit);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        end({LookupOutcome::Kind::Failed,
             m_call,
             {},
             QStringLiteral("no answer from %1 in time").arg(m_addresses.xml.host())});
    });
}

LookupSession::~LookupSession() = default;

bool LookupSession::start(const QString& call) {
    if (m_busy)
        return false;
    m_busy = true;
    m_call = call;
    m_addresses = serviceAddresses(m_settings);
    m_deadline.start();
    // A session opened with another login, or with the other service, is no good for this one.
    if (m_loginOfSession != currentLogin())
        m_loggedIn = false;
    if (m_loggedIn)
        sendLookup();
    else
        sendLogin();
    return true;
}

QString LookupSession::currentLogin() const {
    return serviceName(m_addresses.service) + QLatin1Char('\n') + m_addresses.xml.toString() +
           QLatin1Char('\n') + catalogue::read(m_settings, catalogue::kQrzId) + QLatin1Char('\n') +
           m_passwords.value(catalogue::kQrzPassword);
}

void LookupSession::send(const QUrl& url, void (LookupSession::*answered)(const platform::TransferOutcome&)) {
    platform::TransferLimits limits;
    limits.connectTimeout = std::min(limits.connectTimeout, m_deadline.intervalAsDuration());
    limits.stallTimeout = m_deadline.intervalAsDuration();
    limits.maxBodyBytes = qint64(1) << 20; // a callsign record is a few kilobytes
    // The previous step's transfer is done; it goes once its own signal has returned.
    if (m_transfer)
        m_transfer.release()->deleteLater();
    m_transfer = m_transfers.get(url, limits);
    connect(m_transfer.get(), &platform::Transfer::finished, this, answered);
}

void LookupSession::sendLogin() {
    const StoredLogin login{catalogue::read(m_settings, catalogue::kQrzId),
                            m_passwords.value(catalogue::kQrzPassword)};
    send(loginUrl(m_addresses.service, m_addresses.xml, login), &LookupSession::loginAnswered);
}

void LookupSession::sendLookup() {
    send(lookupUrl(m_addresses.service, m_addresses.xml, m_key, m_call), &LookupSession::lookupAnswered);
}

void LookupSession::loginAnswered(const platform::TransferOutcome& out) {
    if (!out.ok()) {
        end({LookupOutcome::Kind::Failed, m_call, {}, out.error});
        return;
    }
    // A refused login changes nothing: the lookup goes out with the key there is, and the next
    // lookup tries the login again.
    if (const LoginReply reply = parseLoginReply(m_addresses.service, out.body); reply.key) {
        m_key = *reply.key;
        m_loggedIn = true;
        m_loginOfSession = currentLogin();
        const QString text = sessionKeyText(m_key);
        if (catalogue::read(m_settings, catalogue::kQrzSessionKey) != text)
            if (const platform::Result stored = catalogue::write(m_settings, catalogue::kQrzSessionKey, text);
                !stored)
                emit storeFailed(stored.error());
    }
    sendLookup();
}

void LookupSession::lookupAnswered(const platform::TransferOutcome& out) {
    if (!out.ok()) {
        end({LookupOutcome::Kind::Failed, m_call, {}, out.error});
        return;
    }
    const LookupReply reply = parseLookupReply(m_addresses.service, out.body);
    if (reply.sessionLost)
        m_loggedIn = false;
    if (reply.error)
        end({LookupOutcome::Kind::ServiceError, m_call, {}, *reply.error});
    else
        end({LookupOutcome::Kind::Answered, m_call, panelFill(reply), {}});
}

void LookupSession::end(LookupOutcome outcome) {
    if (!m_busy)
        return;
    m_busy = false;
    m_deadline.stop();
    if (m_transfer) {
        m_transfer->disconnect(this);
        m_transfer->cancel();
        m_transfer.release()->deleteLater();
    }
    emit finished(outcome);
}

} // namespace corvalen::lookup
