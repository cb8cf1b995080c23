#pragma once

#include "platform/secret_store.h"

#include <memory>
#include <QObject>
#include <QStringList>

namespace corvalen::platform {

// What the secret store's part's root object implements: the desktop's store keeping the
// program's secrets under `service`.
class SecretStorePart {
public:
    virtual ~SecretStorePart() = default;
    virtual std::unique_ptr<SecretStore> makeStore(const QString& service) = 0;
};

// The program's secret store, in a module of its own (QtKeychain and what it loads: libsecret,
// GLib's D-Bus), loaded at the first request: a start that needs no password loads none of it.
// Without the module every request is answered NoStore, saying why, and the settings file stands
// in. Used from one thread.
class LazySecretStore final : public SecretStore {
public:
    LazySecretStore(QStringList moduleFiles, QString service);
    ~LazySecretStore() override;

    void read(const QString& name, QObject* context, SecretAnswered answered) override;
    void write(const QString& name, const QString& value, QObject* context, SecretAnswered answered) override;
    void remove(const QString& name, QObject* context, SecretAnswered answered) override;

private:
    // The module's store, loaded at the first call; null when it cannot be, after answering
    // `answered` (from the event loop) with the reason.
    SecretStore* store(QObject* context, const SecretAnswered& answered);

    const QStringList m_moduleFiles;
    const QString m_service;
    bool m_tried = false;
    QString m_loadError;
    std::unique_ptr<SecretStore> m_store;
};

} // namespace corvalen::platform

#define CORVALEN_SECRET_STORE_PART_IID "org.corvalen.Qtx.SecretStorePart/1"
Q_DECLARE_INTERFACE(corvalen::platform::SecretStorePart, CORVALEN_SECRET_STORE_PART_IID)
