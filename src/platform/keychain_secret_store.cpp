#include "platform/keychain_secret_store.h"

#include <QPointer>
#include <qt6keychain/keychain.h>
#include <QTimer>

namespace corvalen::platform {

namespace {

SecretAnswer answerOf(const QKeychain::Job& job, const QString& value) {
    using Kind = SecretAnswer::Kind;
    switch (job.error()) {
    case QKeychain::NoError:
        return {Kind::Done, value, {}};
    case QKeychain::EntryNotFound:
        return {Kind::NotFound, {}, job.errorString()};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        return {Kind::Refused, {}, job.errorString()};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        break;
    }
    // No store on this desktop, or none on the bus: libsecret says so only in words ("The name
    // org.freedesktop.secrets was not provided by any .service files"), as OtherError.
    return {Kind::NoStore, {}, job.errorString()};
}

// Starts `job`; its answer reaches `answered` from the event loop once it has finished, unless
// `context` is gone by then. The answer is taken when the job finishes: it deletes itself after.
template <typename Job> void run(Job* job, const QString& name, QObject* context, SecretAnswered answered) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    QObject::connect(
        job, &QKeychain::Job::finished,
        [context = QPointer<QObject>(context), answered = std::move(answered)](QKeychain::Job* done) {
            QString value;
            if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                value = read->textData();
            if (context)
                QTimer::singleShot(0, context,
                                   [answered, answer = answerOf(*done, value)] { answered(answer); });
        });
    job->start();
}

} // namespace

void KeychainSecretStore::read(const QString& name, QObject* context, SecretAnswered answered) {
    run(new QKeychain::ReadPasswordJob(m_service), name, context, std::move(answered));
}

void KeychainSecretStore::write(const QString& name, const QString& value, QObject* context,
                                SecretAnswered answered) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(value);
    run(job, name, context, std::move(answered));
}

void KeychainSecretStore::remove(const QString& name, QObject* context, SecretAnswered answered) {
    run(new QKeychain::DeletePasswordJob(m_service), name, context, std::move(answered));
}

} // namespace corvalen::platform
