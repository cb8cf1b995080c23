/*
 * Carries out Save, Save As and Open on the running net's session, and the end of the net. It
 * keeps the file last saved or opened and its date name. Every write goes through writeTo, which
 * first checks whether the target file already holds check-ins this list lacks; the operator then
 * keeps that file as a numbered copy, replaces it or cancels. Open and the end of the net first
 * offer to save a changed session. The end of the net then offers the session to the month's
 * report, using the fingerprint from sessionForReport.
 */
#include "session_commands.h"

#include "report/reported_sessions.h"
#include "session/session_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace corvalen::app {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

const QString kTextFiles = QStringLiteral("Text files (*.txt)");

// The questions of the end of the net and of Open: Yes, No or Cancel, Cancel pre-selected.
platform::Message question(const QString& title, const QString& text) {
    return {title, text, Buttons::YesNoCancel, Answer::Cancel, Icon::Exclamation};
}

// How many check-ins of the file at `path` are not in `session` (0 for a file that is missing or
// is no session file: those are the save dialog's to confirm).
int checkInsOnlyIn(const QString& path, const session::SessionState& session,
                   const stations::StationTable& table) {
    const platform::Expected<QByteArray> bytes = session::readSessionFileBytes(path);
    // An unreadable file, like an unparsable one below, gives 0, so askToKeepEarlierFile returns
    // NothingToKeep and the write goes ahead over it.
    if (!bytes)
        return 0;
    const session::SessionFileRead read = session::readSessionFile(*bytes, table);
    if (!read.ok())
        return 0;
    // Calls are matched exactly, case included. Each file line whose call is not in the running
    // list counts once, so a call listed twice in the file counts 2. Example: list {A, B} and file
    // {A, C, D} give 2.
    QSet<QString> listed;
    for (const session::CheckInLine& line : session.lines)
        listed.insert(line.call);
    int others = 0;
    for (const session::CheckInLine& line : read->session.lines)
        others += listed.contains(line.call) ? 0 : 1;
    return others;
}

} // namespace

// Builds "<dir>/<complete base name>-<n>" plus the last suffix and tries n = 1, 2, … until a name
// is free. The unnumbered name is never returned, even when free. Example: "/net/list.txt" gives
// "/net/list-1.txt", or "/net/list-2.txt" when -1 exists; "/net/list" gives "/net/list-1".
QString numberedCopyOf(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-');
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n) + suffix;
        if (!QFile::exists(candidate))
            return candidate;
    }
}

platform::Expected<QString> saveNumberedSessionFile(const QString& sessionsFolder, const QDate& day,
                                                    const session::SessionState& session) {
    QDir().mkpath(sessionsFolder); // a failure shows as the write's own
    // sessionsFolder is joined to the file name with no separator, so it must end with one. The
    // first file of a day is therefore "-1", never the bare name.
    const QString path = numberedCopyOf(sessionsFolder + session::sessionFileNameOf(day));
    if (const platform::Result saved = session::saveSessionFile(path, session, day); !saved)
        return platform::Expected<QString>::failure(saved);
    return QFileInfo(path).fileName();
}

SessionCommands::KeepEarlier SessionCommands::askToKeepEarlierFile(const QString& path) {
    // No question is needed when the file is missing or unreadable, or when every call in it is in
    // this list.
    const int others = checkInsOnlyIn(path, m_s.net.session(), m_s.table);
    if (others == 0)
        return KeepEarlier::NothingToKeep;
    // The copy's name is picked before asking so the question can show it. Yes is pre-selected
    // here, unlike question().
    const QString copy = numberedCopyOf(path);
    const Answer a = m_s.prompts.ask(
        {QStringLiteral("SESSION FILE HOLDS OTHER CHECK-INS"),
         QStringLiteral("%1 HOLDS %2 CHECK-IN%3 THAT %4 NOT IN THIS LIST.\r\n\r\n"
                        "YES: KEEP IT AS %5 AND SAVE THIS LIST IN ITS PLACE.\r\n"
                        "NO: REPLACE IT WITH THIS LIST.")
             .arg(QFileInfo(path).fileName())
             .arg(others)
             .arg(others == 1 ? QString() : QStringLiteral("S"),
                  others == 1 ? QStringLiteral("IS") : QStringLiteral("ARE"), QFileInfo(copy).fileName()),
         Buttons::YesNoCancel, Answer::Yes, Icon::Exclamation});
    if (a == Answer::Cancel)
        return KeepEarlier::Cancelled;
    if (a == Answer::No)
        return KeepEarlier::Replace;
    // A failed rename shows why and counts as Cancelled, so writeTo leaves the earlier file
    // unwritten.
    if (!QFile::rename(path, copy)) {
        m_s.prompts.ask({QStringLiteral("SESSION NOT SAVED"),
                         QStringLiteral("%1 COULD NOT BE KEPT AS %2.").arg(path, copy), Buttons::Ok,
                         Answer::Ok, Icon::Critical});
        return KeepEarlier::Cancelled;
    }
    return KeepEarlier::Kept;
}

SaveOutcome SessionCommands::writeTo(const QString& path) {
    // Never replace a saved net with another list without asking.
    if (askToKeepEarlierFile(path) == KeepEarlier::Cancelled)
        return SaveOutcome::Cancelled;
    // NothingToKeep, Kept and Replace all reach the write. The file is dated with the clock's
    // today, not with m_sessionDate.
    if (const platform::Result written = session::saveSessionFile(path, m_s.net.session(), m_s.clock.today());
        !written) {
        m_s.prompts.ask(
            {QStringLiteral("SESSION NOT SAVED"), written.error(), Buttons::Ok, Answer::Ok, Icon::Critical});
        return SaveOutcome::Failed;
    }
    // Only a successful write makes this the file of the next Save and marks the net saved; a
    // failure leaves both as they were.
    m_fileName = path;
    m_s.net.markSaved();
    return SaveOutcome::Saved;
}

SaveOutcome SessionCommands::save() {
    if (m_fileName.isEmpty())
        return saveAs(); // writes the session whether or not it changed
    // Once a file is known, an unchanged session is not rewritten.
    if (!m_s.net.sessionChanged())
        return SaveOutcome::NothingToSave;
    return writeTo(m_fileName);
}

SaveOutcome SessionCommands::saveAs() {
    // The dialog needs its folder to exist; a failure shows as the dialog's own.
    QDir().mkpath(m_s.folders.sessionsFolder);
    const QString today = session::sessionDateOf(m_s.clock.today());
    const QString path = m_s.prompts.chooseSaveFile(
        {QStringLiteral("Save As"), m_s.folders.sessionsFolder, today + QStringLiteral(".txt"), kTextFiles});
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    // The date name is kept as soon as a file is chosen, whatever the write then does.
    m_sessionDate = today;
    return writeTo(path);
}

OpenOutcome SessionCommands::open() {
    if (m_s.net.sessionChanged()) {
        const Answer a = m_s.prompts.ask(
            question(QStringLiteral("Session"), QStringLiteral("Do you want to Save the Session?")));
        if (a == Answer::Cancel)
            return {};
        // Yes saves to the known file, or asks for one. A cancelled or failed save stops the Open;
        // NothingToSave goes on. No goes on without saving.
        if (a == Answer::Yes) {
            const SaveOutcome saved = save();
            if (saved == SaveOutcome::Cancelled || saved == SaveOutcome::Failed)
                return {};
        }
    }
    const QString path = m_s.prompts.chooseOpenFile(
        {QStringLiteral("Open"), m_s.folders.sessionsFolder, QString(), kTextFiles});
    if (path.isEmpty())
        return {};
    const platform::Expected<QByteArray> bytes = session::readSessionFileBytes(path);
    // The read and the parse must both succeed before the running net is touched; either failure
    // is Refused with its reason.
    if (!bytes)
        return {OpenOutcome::Kind::Refused, bytes.error()};
    const session::SessionFileRead read = session::readSessionFile(*bytes, m_s.table);
    if (!read.ok())
        return {OpenOutcome::Kind::Refused, read.error()};
    m_s.net.replaceSession(read->session);
    // The opened list counts as unchanged, so a Save right after it writes nothing.
    m_s.net.markSaved();
    m_fileName = path;
    m_sessionDate = read->sessionDate;
    return {OpenOutcome::Kind::Opened, {}};
}

report::SessionForReport SessionCommands::sessionForReport() const {
    const QString name = m_fileName.isEmpty() ? session::sessionDateOf(m_s.clock.today())
                                              : QFileInfo(m_fileName).completeBaseName();
    // The lines and the traffic count, not the save date: the same net saved on another day is
    // still the same net.
    const QByteArray content = session::encodeSessionFile(m_s.net.session(), QDate(2000, 1, 1));
    // Keeps the first 24 hex digits of the SHA-256 digest, so two identical lists give the same
    // fingerprint.
    const QByteArray hash = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(24);
    return {{name, QString::fromLatin1(hash)}, m_s.net.lineCount(), m_s.net.traffic()};
}

bool SessionCommands::endOfNet() {
    const QString todaysFile = m_s.folders.sessionsFolder + session::sessionFileNameOf(m_s.clock.today());
    // Check-ins logged after a save of today's file are unsaved too.
    if (!QFile::exists(todaysFile) || m_s.net.sessionChanged()) {
        const Answer a =
            m_s.prompts.ask(question(QStringLiteral("SAVE TO SESSIONS FOLDER"),
                                     QStringLiteral("Do you want to save this Session [List of checkins]?")));
        if (a == Answer::Cancel)
            return false;
        // Yes goes through Save As, not Save, so the operator picks the file even when one is
        // known. No skips saving and goes on to the report.
        if (a == Answer::Yes && saveAs() != SaveOutcome::Saved)
            return false; // a cancelled or failed save: the net goes on
    }
    const report::ReportAnswer reported = report::offerToReport(
        m_s.prompts, m_s.settings, QStringLiteral("SAVE TO REPORT"), sessionForReport());
    // Cancel at the report question keeps the net going. Any other answer must also have added the
    // session for the program to end.
    if (reported.answer == Answer::Cancel)
        return false;
    if (!reported.added) {
        // Nothing was added: the net goes on, and the next "73" offers it again.
        m_s.prompts.ask(report::reportNotSaved(reported.added.error()));
        return false;
    }
    return true;
}

} // namespace corvalen::app
