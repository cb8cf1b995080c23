#include "platform/program_module.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QPluginLoader>

namespace corvalen::platform {

namespace {
Q_LOGGING_CATEGORY(lcParts, "qtx.parts")
} // namespace

QObject* loadPartRoot(const QStringList& files, const char* iid, QString* error) {
    const QString expected = QLatin1String(iid);
    QStringList reasons;
    for (const QString& file : files) {
        QPluginLoader loader(file);
        // Read from the file without loading it: a part of another version never runs.
        const QString found = loader.metaData().value(QLatin1String("IID")).toString();
        if (!found.isEmpty() && found != expected) {
            const QString refusal = file + QStringLiteral(": a part of another version (interface ") + found +
                                    QStringLiteral(", expected ") + expected + QLatin1Char(')');
            qCWarning(lcParts).noquote() << "refused" << refusal;
            reasons.append(refusal);
            continue;
        }
        // A file that is missing or no plugin fails here, with the loader's reason.
        if (QObject* root = loader.instance())
            return root;
        const QString why = loader.errorString();
        reasons.append(why.contains(file) ? why : file + QStringLiteral(": ") + why);
    }
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace corvalen::platform
