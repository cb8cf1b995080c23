#pragma once

#include "lookup_replies.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "platform/transfer.h"
#include "settings/passwords.h"

#include <chrono>
#include <memory>
#include <QObject>

namespace corvalen::lookup {

// Where the chosen service is, from the settings (a service's own addresses where they name none).
struct ServiceAddresses {
    Service service = Service::Qrz;
    QUrl xml;
    QUrl web;
};
ServiceAddresses serviceAddresses(const platform::SettingsStore& settings);

// A login is stored: "QRZ PW" is not empty (fetched first: it is in the secret store).
bool loginStored(const settings::Passwords& passwords);
// The login window may be offered at start-up: "DO NOT ASK AGAIN" is not ticked. Whether it is
// depends on the password too, which is fetched first when it may.
bool loginMayBeOfferedAtStart(const platform::SettingsStore& settings);
// The login window is offered at start-up: no login stored and "DO NOT ASK AGAIN" not ticked.
bool loginOfferedAtStart(const platform::SettingsStore& settings, const settings::Passwords& passwords);

struct LookupOutcome {
    enum class Kind { Answered, ServiceError, Failed };
    Kind kind = Kind::Failed;
    QString call;   // the call that was looked up
    PanelFill fill; // Answered
    QString text;   // ServiceError: the service's words as it sent them; Failed: why
};

// Looks calls up with the stored login: logs in at the first lookup of the run and keeps the
// session for the run, or until the login or the service is changed; one lookup at a time, off the window
// thread. Every lookup is a task that ends with one `finished` within the time limit, the login included,
// so a service that never answers cannot hold the operator up.
class LookupSession : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTimeLimit{15'000};

    // The login's password is fetched before a lookup starts (LookupController does).
    LookupSession(platform::Transfers& transfers, platform::SettingsStore& settings,
                  const settings::Passwords& passwords, std::chrono::milliseconds timeLimit = kTimeLimit,
                  QObject* parent = nullptr);
    ~LookupSession() override;

    bool busy() const;
    bool loggedIn() const { return m_loggedIn; }
    // False (nothing done) while a lookup is still under way.
    bool start(const QString& call);

signals:
    void finished(const corvalen::lookup::LookupOutcome& outcome);
    // Keeping the session key failed; the lookup goes on regardless.
    void storeFailed(const QString& reason);

private:
    class Lookup; // one call's lookup, the login included when it needs one

    QString currentLogin(const ServiceAddresses& addresses) const;

    platform::Transfers& m_transfers;
    platform::SettingsStore& m_settings;
    const settings::Passwords& m_passwords;
    std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<Lookup> m_lookup; // the last lookup started

    bool m_loggedIn = false;
    QString m_key;            // the session key or id of the run; "" until a login gave one
    QString m_loginOfSession; // the service and login the session was opened with
};

} // namespace corvalen::lookup

Q_DECLARE_METATYPE(corvalen::lookup::LookupOutcome)
