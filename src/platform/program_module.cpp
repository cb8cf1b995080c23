#include "platform/program_module.h"

#include <QLibrary>

namespace corvalen::platform {

std::vector<QFunctionPointer> resolveInModule(const QStringList& files,
                                              std::initializer_list<const char*> symbols, QString* error) {
    QStringList reasons;
    for (const QString& file : files) {
        QLibrary module(file);
        std::vector<QFunctionPointer> found;
        for (const char* symbol : symbols) {
            const QFunctionPointer address = module.resolve(symbol);
            if (!address)
                break;
            found.push_back(address);
        }
        if (found.size() == symbols.size())
            return found;
        reasons.append(module.errorString());
    }
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return {};
}

} // namespace corvalen::platform
