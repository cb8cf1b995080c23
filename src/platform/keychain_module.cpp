// The desktop's secret store as a module of its own: QtKeychain, and libsecret with GLib's D-Bus
// under it, are loaded when the first password is read or kept, not with the program.
#include "platform/keychain_secret_store.h"
#include "platform/lazy_secret_store.h"

extern "C" Q_DECL_EXPORT corvalen::platform::SecretStore* corvalenMakeSecretStore(const QString* service) {
    return new corvalen::platform::KeychainSecretStore(*service);
}
