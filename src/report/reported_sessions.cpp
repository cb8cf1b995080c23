#include "reported_sessions.h"

#include "settings/catalogue.h"

#include <QStringList>

namespace corvalen::report {

namespace {

// Stored as "<fingerprint> <name>" entries split by "|"; a name never holds "|" (it is a file's
// base name or a date), and a fingerprint is hexadecimal.
constexpr QLatin1Char kEntrySeparator('|');

QList<ReportedSession> storedSessions(const platform::SettingsStore& store) {
    QList<ReportedSession> sessions;
    const QString stored = settings::read(store, settings::kReportAddedSessions);
    for (const QString& entry : stored.split(kEntrySeparator, Qt::SkipEmptyParts)) {
        const qsizetype blank = entry.indexOf(QLatin1Char(' '));
        if (blank <= 0)
            continue; // not one of ours: ignored, never fatal
        sessions.append({entry.mid(blank + 1), entry.left(blank)});
    }
    return sessions;
}

QString cleanName(const QString& name) {
    QString clean = name;
    clean.replace(kEntrySeparator, QLatin1Char('_'));
    return clean;
}

} // namespace

EarlierReport earlierReportOf(const platform::SettingsStore& store, const ReportedSession& session) {
    EarlierReport found = EarlierReport::None;
    for (const ReportedSession& s : storedSessions(store)) {
        if (s.fingerprint == session.fingerprint)
            return EarlierReport::SameContent;
        if (s.name.compare(cleanName(session.name), Qt::CaseInsensitive) == 0)
            found = EarlierReport::SameName;
    }
    return found;
}

platform::Result rememberReported(platform::SettingsStore& store, const ReportedSession& session) {
    QString stored = settings::read(store, settings::kReportAddedSessions);
    if (!stored.isEmpty())
        stored += kEntrySeparator;
    stored += session.fingerprint + QLatin1Char(' ') + cleanName(session.name);
    return settings::write(store, settings::kReportAddedSessions, stored);
}

platform::Result forgetReported(platform::SettingsStore& store) {
    return settings::write(store, settings::kReportAddedSessions, QString());
}

} // namespace corvalen::report
