#pragma once

#include "platform/secret_store.h"

namespace corvalen::platform {

// The desktop's secret store through QtKeychain: the Secret Service of GNOME Keyring or KWallet
// (through libsecret, or KWallet over D-Bus), the Windows credential store, the macOS keychain.
// Secrets are kept under `service` and their names; the library's own plain-text fallback is off:
// where no store answers the caller keeps the secret in its settings file, which is its owner's
// only.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service) : m_service(std::move(service)) {}

    void read(const QString& name, QObject* context, SecretAnswered answered) override;
    void write(const QString& name, const QString& value, QObject* context, SecretAnswered answered) override;
    void remove(const QString& name, QObject* context, SecretAnswered answered) override;

private:
    QString m_service;
};

} // namespace corvalen::platform
