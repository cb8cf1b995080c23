#include "platform/lazy_secret_store.h"

#include "platform/program_module.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace corvalen::platform {

namespace {

Q_LOGGING_CATEGORY(lcSecrets, "qtx.secrets")

} // namespace

LazySecretStore::LazySecretStore(QStringList moduleFiles, QString service)
    : m_moduleFiles(std::move(moduleFiles)), m_service(std::move(service)) {}

LazySecretStore::~LazySecretStore() = default;

SecretStore* LazySecretStore::store(QObject* context, const SecretAnswered& answered) {
    if (!m_tried) {
        m_tried = true;
        if (SecretStorePart* part = loadPart<SecretStorePart>(m_moduleFiles, &m_loadError))
            m_store = part->makeStore(m_service);
        else
            qCWarning(lcSecrets).noquote() << "no secret store module:" << m_loadError;
    }
    if (!m_store) {
        const SecretAnswer answer{
            SecretAnswer::Kind::NoStore,
            {},
            QStringLiteral("the secret store's module cannot be loaded (%1)").arg(m_loadError)};
        QTimer::singleShot(0, context, [answered, answer] { answered(answer); });
    }
    return m_store.get();
}

void LazySecretStore::read(const QString& name, QObject* context, SecretAnswered answered) {
    if (SecretStore* s = store(context, answered))
        s->read(name, context, std::move(answered));
}

void LazySecretStore::write(const QString& name, const QString& value, QObject* context,
                            SecretAnswered answered) {
    if (SecretStore* s = store(context, answered))
        s->write(name, value, context, std::move(answered));
}

void LazySecretStore::remove(const QString& name, QObject* context, SecretAnswered answered) {
    if (SecretStore* s = store(context, answered))
        s->remove(name, context, std::move(answered));
}

} // namespace corvalen::platform
