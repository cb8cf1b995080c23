/*
 * Loads the MQTT client library at run time and resolves each function it lists into a
 * MosquittoLibrary. Each file is loaded at most once per process and is never unloaded. A global
 * mutex serialises the loading.
 */
#include "mosquitto_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <QLibrary>

namespace corvalen::share {

namespace {

// Guards the static map in loadMosquitto, so that two threads cannot load or initialise the same
// file at once.
std::mutex g_loading;

// Never unloaded: the library's threads and its process-wide set-up outlive any one client.
std::unique_ptr<MosquittoLibrary> resolved(const QString& file, QString* error) {
    QLibrary library(file);
    if (!library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    auto functions = std::make_unique<MosquittoLibrary>();
#define CORVALEN_MOSQUITTO_RESOLVE(name)                                                                     \
    functions->name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                           \
    if (!functions->name) {                                                                                  \
        *error = file + QStringLiteral(": no ") + QLatin1String(#name);                                      \
        return nullptr;                                                                                      \
    }
    // Expands into one resolve step per listed function. The first that is missing returns null
    // with its name in the error, before mosquitto_lib_init runs.
    CORVALEN_MOSQUITTO_FUNCTIONS(CORVALEN_MOSQUITTO_RESOLVE)
#undef CORVALEN_MOSQUITTO_RESOLVE
    functions->mosquitto_lib_init();
    return functions;
}

} // namespace

const MosquittoLibrary* loadMosquitto(const QStringList& files, QString* error) {
    static std::map<QString, std::unique_ptr<MosquittoLibrary>> loaded;
    std::lock_guard lock(g_loading);
    QStringList reasons;
    for (const QString& file : files) {
        // A file already loaded is returned at once, with no new load and no second init.
        if (const auto found = loaded.find(file); found != loaded.end())
            return found->second.get();
        QString reason;
        if (auto functions = resolved(file, &reason))
            return loaded.emplace(file, std::move(functions)).first->second.get();
        // Each failed file adds its reason, and the reasons are joined with "; " when no file
        // loads.
        reasons.append(reason);
    }
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

const MosquittoLibrary* loadMosquittoForClient(QString* error) {
    return loadMosquitto({QString::fromLatin1(kMosquittoLibrary)}, error);
}

} // namespace corvalen::share
