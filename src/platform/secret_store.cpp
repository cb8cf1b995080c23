/*
 * Answers secret requests from a map in memory, on the same terms as a desktop store. Each read,
 * write or remove settles its answer at once against the map. answer() then sends it from the
 * event loop, or queues it while the store is held. release() sends the queued answers in the
 * order the requests came.
 */
#include "secret_store.h"

#include <QTimer>

namespace corvalen::platform {

void MemorySecretStore::answer(QObject* context, SecretAnswered answered, SecretAnswer answer) {
    // What the store holds changes when asked; the answer comes later, as from a real store.
    auto send = [context = QPointer<QObject>(context), answered = std::move(answered),
                 answer = std::move(answer)] {
        // A context destroyed before sending drops the answer; with the context given to the
        // timer, one destroyed before the zero-delay timer fires drops it too.
        if (context)
            QTimer::singleShot(0, context, [answered, answer] { answered(answer); });
    };
    if (m_held)
        m_waiting.push_back(std::move(send));
    else
        send();
}

void MemorySecretStore::read(const QString& name, QObject* context, SecretAnswered answered) {
    SecretAnswer a;
    // An absent store answers NoStore even for names it still holds.
    if (!m_present)
        a = {SecretAnswer::Kind::NoStore, {}, QStringLiteral("no secret store in this test")};
    else if (const auto found = m_secrets.find(name); found != m_secrets.end())
        a = {SecretAnswer::Kind::Done, found->second, {}};
    else
        a.kind = SecretAnswer::Kind::NotFound;
    answer(context, std::move(answered), std::move(a));
}

void MemorySecretStore::write(const QString& name, const QString& value, QObject* context,
                              SecretAnswered answered) {
    // Starts as the absent store's answer and becomes Done only when present.
    SecretAnswer a{SecretAnswer::Kind::NoStore, {}, QStringLiteral("no secret store in this test")};
    if (m_present) {
        m_secrets[name] = value;
        a = {SecretAnswer::Kind::Done, {}, {}};
    }
    answer(context, std::move(answered), std::move(a));
}

void MemorySecretStore::remove(const QString& name, QObject* context, SecretAnswered answered) {
    SecretAnswer a{SecretAnswer::Kind::NoStore, {}, QStringLiteral("no secret store in this test")};
    if (m_present) {
        m_secrets.erase(name);
        a = {SecretAnswer::Kind::Done, {}, {}};
    }
    answer(context, std::move(answered), std::move(a));
}

void MemorySecretStore::release() {
    m_held = false;
    std::vector<std::function<void()>> waiting;
    // Taken out whole, so m_waiting is empty before any answer is scheduled.
    waiting.swap(m_waiting);
    for (const auto& send : waiting)
        send();
}

QString MemorySecretStore::value(const QString& name) const {
    const auto found = m_secrets.find(name);
    return found == m_secrets.end() ? QString() : found->second;
}

} // namespace corvalen::platform
