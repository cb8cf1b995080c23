// Where a list goes that the running net lets go of without a save: the list a new net control
// replaces, and, after a net that did not end in order, the session and the replaced lists its
// journal gives back.
#include "net_workspace.h"
#include "platform/event_log.h"
#include "platform/text_codec.h"

namespace corvalen::app {

using platform::kCrLf;

QStringList NetWorkspace::restoreUnfinishedSession() {
    QStringList notices;
    if (!m_journal.exists()) {
        m_journalling = true;
        return notices;
    }
    const session::JournalReplay replay = session::SessionJournal::replayFile(m_journal.path());
    const bool somethingToRestore = replay.session.lineCount() > 0 || replay.session.traffic > 0 ||
                                    !replay.replacedLists.empty() || replay.damaged;
    platform::Answer a = platform::Answer::No;
    if (somethingToRestore)
        a = m_s.prompts.ask({QStringLiteral("SESSION NOT ENDED"), restoreQuestion(replay),
                             platform::Buttons::YesNo, platform::Answer::Yes, platform::Icon::Question});
    // Started afresh either way: the restored session becomes its first record.
    if (const platform::Result removed = m_journal.remove(); !removed)
        notices.append(kCrLf + QStringLiteral("SESSION JOURNAL NOT REMOVED: ") + removed.error());
    m_journalling = true;
    if (a != platform::Answer::Yes)
        return notices;
    for (const session::SessionState& replaced : replay.replacedLists) {
        const platform::Expected<QString> kept = keepReplacedList(replaced);
        notices.append(kept ? replacedListNotice(replaced.lineCount(), *kept)
                            : kCrLf + QStringLiteral("EARLIER LIST NOT SAVED: ") + kept.error());
    }
    // The station file has today's date for the stations logged before the crash; the dates from
    // before the net come from the journal, and go on in the new one.
    for (const session::EarlierDate& earlier : replay.earlierDates) {
        if (earlier.slot <= stations::kMaxRecords && m_table.slot(earlier.slot).call == earlier.call)
            m_table.slot(earlier.slot).previousCheckIn = earlier.date;
    }
    m_journal.carryEarlierDates(replay.earlierDates);
    m_net.replaceSession(withTodaysSlots(replay.session));
    if (replay.damaged) {
        qCWarning(lcSession) << "session journal restored up to damage:" << replay.damage;
        notices.append(kCrLf + QStringLiteral("SESSION RESTORED UP TO DAMAGE: ") + replay.damage);
    }
    return notices;
}

QString NetWorkspace::restoreQuestion(const session::JournalReplay& replay) {
    const int lines = replay.session.lineCount();
    QString text = QStringLiteral("THE LAST SESSION DID NOT END NORMALLY. RESTORE ITS %1 CHECK-IN%2?")
                       .arg(lines)
                       .arg(lines == 1 ? QString() : QStringLiteral("S"));
    for (const session::SessionState& replaced : replay.replacedLists)
        text += QStringLiteral("\r\nAN EARLIER LIST OF %1 CHECK-INS, REPLACED BY A NEW NET CONTROL BEFORE IT "
                               "WAS SAVED, GOES TO THE SESSIONS FOLDER.")
                    .arg(replaced.lineCount());
    return text;
}

platform::Expected<QString> NetWorkspace::keepReplacedList(const session::SessionState& replaced) {
    platform::Expected<QString> kept =
        saveNumberedSessionFile(m_s.folders.sessionsFolder, m_s.clock.today(), replaced);
    if (kept)
        qCInfo(lcSession) << "replaced list of" << replaced.lineCount() << "check-ins kept in" << *kept;
    else
        qCWarning(lcSession) << "replaced list not kept:" << kept.error();
    return kept;
}

QString NetWorkspace::replacedListNotice(int lines, const QString& fileName) {
    return kCrLf + QStringLiteral("EARLIER LIST OF %1 CHECK-INS SAVED AS %2").arg(lines).arg(fileName);
}

bool NetWorkspace::keepListBeforeRestart() {
    // The journal alone would not keep it for long: Save, Open and "73" of the new list remove
    // the journal. So it goes to a session file at once, as the restore keeps a replaced list.
    const platform::Expected<QString> kept = keepReplacedList(m_net.session());
    if (!kept) {
        m_s.prompts.ask({QStringLiteral("SESSION NOT SAVED"),
                         kept.error() + QStringLiteral("\r\n\r\nTHE LIST STAYS."), platform::Buttons::Ok,
                         platform::Answer::Ok, platform::Icon::Critical});
        return false;
    }
    // In a file now: the restart's journal record has no unsaved lines to give back after a crash.
    m_net.markSaved();
    emit lastingNotice(replacedListNotice(m_net.lineCount(), *kept));
    return true;
}

} // namespace corvalen::app
