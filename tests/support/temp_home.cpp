/*
 * Uses CORVALEN_TEST_OUTPUT, or test-output under the working folder, and creates it when absent.
 */
#include "temp_home.h"

namespace corvalen::testing {

QString testOutputFolder() {
    QString dir = qEnvironmentVariable("CORVALEN_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    return dir;
}

} // namespace corvalen::testing
