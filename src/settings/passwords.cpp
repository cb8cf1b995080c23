/*
 * Keeps the program's passwords in the desktop's secret store, or in the settings file where no
 * store answers, and caches each one in memory under its store name. A caller runs fetch for the
 * passwords it needs and reads them with value once its callback runs: until a password is known,
 * value gives only its default text. Reads and writes to the store answer later through callbacks.
 * Each answer updates the cache and either removes the file's copy or falls back to the file.
 * Pending fetches share one list, each with its own deadline timer.
 */
#include "passwords.h"

#include "catalogue.h"

#include <QLoggingCategory>
#include <QTimer>

namespace corvalen::settings {

namespace {

Q_LOGGING_CATEGORY(lcSecrets, "qtx.secrets")

using Kind = platform::SecretAnswer::Kind;

// The password as the settings file holds it; empty means the file has none.
QString fileText(const platform::SettingsStore& settings, const SecretSetting& password) {
    return storedText(settings, password);
}

// Calls `then` from the event loop, unless `context` is gone by then.
void later(const QPointer<QObject>& context, std::function<void()> then) {
    // The timer, given the context, also drops the call if the context dies before the event loop
    // runs it.
    if (context)
        QTimer::singleShot(0, context.data(), std::move(then));
}

} // namespace

Passwords::Passwords(platform::SecretStore& store, platform::SettingsStore& settings,
                     std::vector<SecretSetting> kept, std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), m_store(store), m_settings(settings), m_kept(std::move(kept)), m_deadline(deadline) {}

// Uses every password in the catalogue's kPasswords and the default deadline.
Passwords::Passwords(platform::SecretStore& store, platform::SettingsStore& settings, QObject* parent)
    : Passwords(store, settings, {kPasswords.begin(), kPasswords.end()}, kDeadline, parent) {}

Passwords::~Passwords() = default;

// For example "Share/Password": the name the store uses and the key of the cache.
QString Passwords::secretName(const SecretSetting& password) {
    return QLatin1String(password.section) + QLatin1Char('/') + QLatin1String(password.key);
}

// Warns at most once for each Passwords object, however many answers report no store.
void Passwords::noStore(const QString& reason) {
    if (m_toldNoStore)
        return;
    m_toldNoStore = true;
    qCWarning(lcSecrets).noquote()
        << QStringLiteral(
               "no secret store answers (%1): passwords are kept in the settings file, readable by "
               "its owner only")
               .arg(reason);
}

void Passwords::moveIntoSecretStore() {
    for (const SecretSetting& password : m_kept) {
        const QString text = fileText(m_settings, password);
        if (text.isEmpty())
            continue;
        const QString name = secretName(password);
        // Caching before the store answers lets value serve the file's text at once.
        if (!m_entries[name].value)
            m_entries[name].value = text;
        m_store.write(name, text, this, [this, password, name, text](const platform::SecretAnswer& a) {
            if (a.kind == Kind::NoStore)
                return noStore(a.reason);
            if (a.kind != Kind::Done) {
                qCWarning(lcSecrets).noquote()
                    << QStringLiteral("the secret store did not take %1 (%2)").arg(name, a.reason);
                return;
            }
            // Kept anew meanwhile: the file holds that one now, or nothing.
            if (fileText(m_settings, password) != text)
                return;
            if (const platform::Result removed = remove(m_settings, password); !removed)
                qCWarning(lcSecrets).noquote()
                    << name << "is in the secret store but still in the settings file:" << removed.error();
            else
                qCInfo(lcSecrets).noquote()
                    << "moved" << name << "from the settings file into the secret store";
        });
    }
}

// Takes the file's text when there is one. Otherwise it asks the store, and the reading flag keeps
// a second request from starting while one is pending.
void Passwords::startReading(const SecretSetting& password) {
    const QString name = secretName(password);
    Entry& entry = m_entries[name];
    if (entry.value || entry.reading)
        return;
    // The file's is the one kept last where no store answered, or one not moved yet.
    if (const QString text = fileText(m_settings, password); !text.isEmpty()) {
        entry.value = text;
        return;
    }
    entry.reading = true;
    m_store.read(name, this, [this, name](const platform::SecretAnswer& a) {
        m_entries[name].reading = false;
        if (a.kind == Kind::NoStore)
            noStore(a.reason);
        else if (a.kind == Kind::Refused)
            qCWarning(lcSecrets).noquote()
                << QStringLiteral("the secret store did not give %1 (%2)").arg(name, a.reason);
        // A failed read still marks the password known, as empty, so fetches waiting on it finish
        // now rather than at their deadline.
        learn(name, a.kind == Kind::Done ? a.value : QString());
    });
}

void Passwords::learn(const QString& name, const QString& value) {
    Entry& entry = m_entries[name];
    if (!entry.value) // one kept while the store was being asked is newer
        entry.value = value;
    for (auto fetch = m_fetches.begin(); fetch != m_fetches.end();) {
        // Taken before finish, which erases the current fetch; erasing from a std::list leaves the
        // other iterators valid.
        const auto next = std::next(fetch);
        fetch->waitingFor.erase(name);
        if (fetch->waitingFor.empty())
            finish(fetch);
        fetch = next;
    }
}

void Passwords::finish(std::list<Fetch>::iterator fetch) {
    // Possibly from inside its own timeout.
    fetch->deadline->stop();
    // The timer is only stopped and queued for deletion, because deleting it here could destroy it
    // while its own timeout slot is running.
    fetch->deadline->deleteLater();
    later(fetch->context, std::move(fetch->then));
    m_fetches.erase(fetch);
}

// Example: with two wanted passwords, one in the file and one only in the store, the first is
// known at once, and then waits for the store's answer on the second or for the deadline.
void Passwords::fetch(const std::vector<SecretSetting>& wanted, QObject* context,
                      std::function<void()> then) {
    Fetch f{context, std::move(then), {}, nullptr};
    for (const SecretSetting& password : wanted) {
        startReading(password);
        if (!known(password))
            f.waitingFor.insert(secretName(password));
    }
    // Even with nothing to wait for, `then` goes through the event loop, so the caller's code
    // after fetch always runs first.
    if (f.waitingFor.empty())
        return later(f.context, std::move(f.then));
    f.deadline = new QTimer(this);
    f.deadline->setSingleShot(true);
    // The iterator captured by the timeout stays valid while other fetches are added or erased.
    const auto it = m_fetches.insert(m_fetches.end(), std::move(f));
    connect(it->deadline, &QTimer::timeout, this, [this, it] {
        qCWarning(lcSecrets) << "the secret store has not answered in time; going on without it";
        finish(it);
    });
    it->deadline->start(m_deadline);
}

bool Passwords::known(const SecretSetting& password) const {
    const auto found = m_entries.find(secretName(password));
    return found != m_entries.end() && found->second.value.has_value();
}

QString Passwords::value(const SecretSetting& password) const {
    const auto found = m_entries.find(secretName(password));
    if (found == m_entries.end() || !found->second.value || found->second.value->isEmpty())
        return QLatin1String(password.defaultText);
    return *found->second.value;
}

// The cache takes the value at once. An empty value is removed from the store, and any other value
// is written to it. On Done, the file's copy is dropped; on NoStore, the value is saved in the
// file; on Refused, the value holds only in memory.
void Passwords::keep(const SecretSetting& password, const QString& value, QObject* context,
                     std::function<void(const platform::Result&)> done) {
    const QString name = secretName(password);
    m_entries[name].value = value;
    const auto answered = [this, password, value, context = QPointer<QObject>(context),
                           done = std::move(done)](const platform::SecretAnswer& a) {
        platform::Result kept = platform::Result::success();
        // An empty value with no store answering also clears the file, so the password is gone
        // from both places.
        if (a.kind == Kind::Done || (value.isEmpty() && a.kind != Kind::Refused)) {
            // In the store now (or removed from both): no copy stays in the file.
            kept = remove(m_settings, password);
        } else if (a.kind == Kind::NoStore) {
            noStore(a.reason);
            kept = m_settings.save(QLatin1String(password.section), QLatin1String(password.key), value);
        } else {
            kept = platform::Result::failure(
                QStringLiteral("the desktop's secret store refused it (%1); it holds for this run only")
                    .arg(a.reason));
        }
        // The callback is skipped if its context was destroyed before the store answered.
        if (context && done)
            done(kept);
    };
    if (value.isEmpty())
        m_store.remove(name, this, answered);
    else
        m_store.write(name, value, this, answered);
}

} // namespace corvalen::settings

#include "moc_passwords.cpp"
