#pragma once

#include "platform/result.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "setting.h"

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <QObject>
#include <QPointer>
#include <set>
#include <vector>

class QTimer;

namespace corvalen::settings {

// The program's passwords (the broker's, the callsign service's, the upload's FTP account), kept
// in the desktop's secret store where one answers and in the settings file (its owner's only)
// where none does. The store answers later, never at once: a password is fetched, as a task,
// before it is needed, and known from then on for the run. Everything happens on the thread that
// made it, from its event loop; nothing waits.
class Passwords : public QObject {
    Q_OBJECT
public:
    // How long a fetch waits for the store (which may be asking the operator to unlock it) before
    // it goes on without what it has not heard; a later answer is still taken.
    static constexpr std::chrono::milliseconds kDeadline{10'000};

    // `kept`: every password there is, for the move below.
    Passwords(platform::SecretStore& store, platform::SettingsStore& settings,
              std::vector<SecretSetting> kept, std::chrono::milliseconds deadline = kDeadline,
              QObject* parent = nullptr);
    // Every password of the catalogue (kPasswords).
    Passwords(platform::SecretStore& store, platform::SettingsStore& settings, QObject* parent = nullptr);
    ~Passwords() override;

    // The name a password has in the secret store: "<section>/<key>".
    static QString secretName(const SecretSetting& password);

    // Moves every password the settings file holds into the secret store: each is taken out of
    // the file once the store has it. Where no store answers they stay in the file. What happened
    // goes to the log (never a password).
    void moveIntoSecretStore();

    // Calls `then` from the event loop (never inside this call; not at all once `context` is gone)
    // when each of `wanted` is known: the settings file's, else the store's. After the deadline it
    // is called all the same, with what is known.
    void fetch(const std::vector<SecretSetting>& wanted, QObject* context, std::function<void()> then);

    bool known(const SecretSetting& password) const;
    // The password as known; its declared default while none is kept, or none is known yet.
    QString value(const SecretSetting& password) const;

    // Keeps `value` at once for this run, and for later runs in the secret store, else in the
    // settings file; an empty value removes the password from both. `done` (from the event loop,
    // unless `context` is gone) says whether it was kept for later runs, and if not, why.
    void keep(const SecretSetting& password, const QString& value, QObject* context,
              std::function<void(const platform::Result&)> done);

private:
    struct Entry {
        std::optional<QString> value; // known
        bool reading = false;
    };
    struct Fetch {
        QPointer<QObject> context;
        std::function<void()> then;
        std::set<QString> waitingFor;
        QTimer* deadline = nullptr;
    };

    void startReading(const SecretSetting& password);
    void learn(const QString& name, const QString& value);
    void finish(std::list<Fetch>::iterator fetch);
    void noStore(const QString& reason);

    platform::SecretStore& m_store;
    platform::SettingsStore& m_settings;
    const std::vector<SecretSetting> m_kept;
    const std::chrono::milliseconds m_deadline;
    std::map<QString, Entry> m_entries; // by secret name
    std::list<Fetch> m_fetches;
    bool m_toldNoStore = false;
};

} // namespace corvalen::settings
