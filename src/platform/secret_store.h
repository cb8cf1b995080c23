#pragma once

#include <functional>
#include <map>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace corvalen::platform {

// What the desktop's secret store answered to one request.
struct SecretAnswer {
    enum class Kind {
        Done,     // read (with `value`), written or removed
        NotFound, // a read of a name the store does not hold
        NoStore,  // no secret store answers here (`reason` says why): the settings file stands in
        Refused,  // the store is there but would not do it (locked, or the operator said no)
    };
    Kind kind = Kind::NoStore;
    QString value;
    QString reason;
};
using SecretAnswered = std::function<void(const SecretAnswer&)>;

// The desktop's secret store (GNOME Keyring, KWallet, the Windows credential store), each secret
// under a name. Every request is answered once, later, from the event loop of the thread that made
// it, never inside the call and never by waiting: `answered` is called unless `context` is gone by
// then.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual void read(const QString& name, QObject* context, SecretAnswered answered) = 0;
    virtual void write(const QString& name, const QString& value, QObject* context,
                       SecretAnswered answered) = 0;
    // Removing a name the store does not hold is done.
    virtual void remove(const QString& name, QObject* context, SecretAnswered answered) = 0;
};

// A store in memory, for tests: present or not (`setPresent`), answering at once from the event
// loop or only when released (`hold`).
class MemorySecretStore final : public SecretStore {
public:
    void read(const QString& name, QObject* context, SecretAnswered answered) override;
    void write(const QString& name, const QString& value, QObject* context, SecretAnswered answered) override;
    void remove(const QString& name, QObject* context, SecretAnswered answered) override;

    // Absent, every request is answered NoStore.
    void setPresent(bool present) { m_present = present; }
    // Held, answers wait until release() sends them in the order asked.
    void hold() { m_held = true; }
    void release();

    bool contains(const QString& name) const { return m_secrets.count(name) != 0; }
    QString value(const QString& name) const;

private:
    void answer(QObject* context, SecretAnswered answered, SecretAnswer answer);

    std::map<QString, QString> m_secrets;
    bool m_present = true;
    bool m_held = false;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace corvalen::platform
