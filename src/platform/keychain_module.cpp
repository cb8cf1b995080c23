// The desktop's secret store as a part of its own: QtKeychain, and libsecret with GLib's D-Bus
// under it, are loaded when the first password is read or kept, not with the program.
#include "platform/keychain_secret_store.h"
#include "platform/lazy_secret_store.h"

namespace corvalen::platform {

class KeychainPart final : public QObject, public SecretStorePart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CORVALEN_SECRET_STORE_PART_IID)
    Q_INTERFACES(corvalen::platform::SecretStorePart)

public:
    std::unique_ptr<SecretStore> makeStore(const QString& service) override {
        return std::make_unique<KeychainSecretStore>(service);
    }
};

} // namespace corvalen::platform

#include "keychain_module.moc"
