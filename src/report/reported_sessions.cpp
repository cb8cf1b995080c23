/*
 * Keeps the month's list of sessions already added to the report, as one "|"-separated string in
 * the settings store, and uses it to ask before a session is counted again. earlierReportOf scans
 * the parsed list for a matching fingerprint or name; reportQuestion turns that finding into the
 * prompt; offerToReport asks and, on Yes, calls addToReport, which saves the new totals and the
 * longer list in a single saveAll. forgetReported empties the list when the month is reset.
 */
#include "reported_sessions.h"

#include "report_totals.h"
#include "settings/catalogue.h"

#include <QStringList>

namespace corvalen::report {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Stored as "<fingerprint> <name>" entries split by "|"; a fingerprint is hexadecimal.
constexpr QLatin1Char kEntrySeparator('|');

// Each entry splits at its first blank only, so "abc12 Net 3" gives fingerprint "abc12" and name
// "Net 3"; a name may itself hold blanks.
QList<ReportedSession> storedSessions(const platform::SettingsStore& store) {
    QList<ReportedSession> sessions;
    const QString stored = settings::read(store, settings::kReportAddedSessions);
    for (const QString& entry : stored.split(kEntrySeparator, Qt::SkipEmptyParts)) {
        const qsizetype blank = entry.indexOf(QLatin1Char(' '));
        if (blank == 0)
            continue;  // not one of ours: ignored, never fatal
        if (blank < 0) // a nameless session; the store trimmed the blank after its fingerprint
            sessions.append({QString(), entry});
        else
            sessions.append({entry.mid(blank + 1), entry.left(blank)});
    }
    return sessions;
}

// A name as the one-line list can hold it: a file's name may hold "|" or even a line break, and
// such a name must not keep the session from being recorded.
QString cleanName(const QString& name) {
    // Trims, then turns each "|" and each control character below 0x20 into "_", so "A|B\nC" is
    // stored as "A_B_C" and cannot split or break the entry list.
    QString clean = name.trimmed();
    for (QChar& c : clean)
        if (c == kEntrySeparator || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return clean;
}

} // namespace

EarlierReport earlierReportOf(const platform::SettingsStore& store, const ReportedSession& session) {
    EarlierReport found = EarlierReport::None;
    // A fingerprint match returns at once; a name match is only remembered, since a later entry
    // may still match by content. Names are compared without case against the cleaned name, as
    // they were stored.
    for (const ReportedSession& s : storedSessions(store)) {
        if (s.fingerprint == session.fingerprint)
            return EarlierReport::SameContent;
        if (s.name.compare(cleanName(session.name), Qt::CaseInsensitive) == 0)
            found = EarlierReport::SameName;
    }
    return found;
}

platform::Result addToReport(platform::SettingsStore& store, const SessionForReport& s) {
    const ReportTotals totals = withSession(storedTotals(store), s.checkIns, s.traffic);
    // The separator goes in only between entries, so the first entry of an empty list carries
    // none.
    QString added = settings::read(store, settings::kReportAddedSessions);
    if (!added.isEmpty())
        added += kEntrySeparator;
    added += s.session.fingerprint + QLatin1Char(' ') + cleanName(s.session.name);
    return store.saveAll({settings::valueOf(settings::kReportSessions, totals.sessions),
                          settings::valueOf(settings::kReportCheckIns, totals.checkIns),
                          settings::valueOf(settings::kReportTraffic, totals.traffic),
                          settings::valueOf(settings::kReportAddedSessions, added)});
}

platform::Message reportQuestion(const QString& title, const ReportedSession& session,
                                 EarlierReport earlier) {
    switch (earlier) {
    case EarlierReport::None:
        break;
    case EarlierReport::SameContent:
        return {title,
                QStringLiteral("THIS SESSION WAS ADDED TO THE MONTHLY REPORT ALREADY.\r\n"
                               "Do you want to add it to the monthly report again?"),
                Buttons::YesNoCancel, Answer::No, Icon::Exclamation};
    case EarlierReport::SameName:
        return {title,
                QStringLiteral("A SESSION NAMED %1 WAS ADDED TO THE MONTHLY REPORT ALREADY, WITH OTHER "
                               "CHECK-INS.\r\nDo you want to add this one as another net?")
                    .arg(session.name),
                Buttons::YesNoCancel, Answer::No, Icon::Exclamation};
    }
    return {title, QStringLiteral("Do you want to save this Session's data to the monthly report?"),
            Buttons::YesNoCancel, Answer::Cancel, Icon::Exclamation};
}

ReportAnswer offerToReport(platform::Prompts& prompts, platform::SettingsStore& store, const QString& title,
                           const SessionForReport& session) {
    const Answer a =
        prompts.ask(reportQuestion(title, session.session, earlierReportOf(store, session.session)));
    // Any answer but Yes, No and Cancel alike, leaves the store untouched and reports success for
    // the addition.
    if (a != Answer::Yes)
        return {a, platform::Result::success()};
    return {a, addToReport(store, session)};
}

platform::Message reportNotSaved(const QString& reason) {
    return {QStringLiteral("REPORT NOT SAVED"),
            QStringLiteral("NOTHING WAS ADDED TO THE MONTHLY REPORT: ") + reason, Buttons::Ok, Answer::Ok,
            Icon::Critical};
}

platform::Result forgetReported(platform::SettingsStore& store) {
    return settings::write(store, settings::kReportAddedSessions, QString());
}

} // namespace corvalen::report
