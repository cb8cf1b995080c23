#pragma once

#include "session/session_file.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

namespace corvalen::testing {

// The session of net `n`: `checkIns` stations, the first of them the net control.
inline session::SessionState generatedSession(int n, int checkIns) {
    session::SessionState s;
    s.traffic = n % 4;
    for (int k = 0; k < checkIns; ++k) {
        session::CheckInLine line;
        line.call = QStringLiteral("K%1AB%2").arg(k % 10).arg(QChar(u'A' + (k + n) % 26));
        line.name = QStringLiteral("NAME%1").arg(k);
        line.city = QStringLiteral("TOWN%1 OR").arg(k % 7);
        s.lines.push_back(line);
    }
    return s;
}

// `count` session files from `first` on, one every `everyDays` days, as the program saves them
// ("yymmdd.txt", the date line the net's date).
inline void writeSessionFolder(const QString& folder, const QDate& first, int count, int checkIns,
                               int everyDays = 1) {
    QDir().mkpath(folder);
    for (int n = 0; n < count; ++n) {
        const QDate day = first.addDays(qint64(n) * everyDays);
        // Plain writes: thousands of synced files would make the folder take longer than the import.
        QFile file(folder + QLatin1Char('/') + session::sessionFileNameOf(day));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(session::encodeSessionFile(generatedSession(n, checkIns), day)) < 0)
            qFatal("%s", qPrintable(file.errorString()));
    }
}

} // namespace corvalen::testing
