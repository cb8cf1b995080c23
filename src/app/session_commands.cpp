#include "session_commands.h"

#include "report/report_totals.h"
#include "session/session_file.h"

#include <QDir>
#include <QFile>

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

} // namespace

SaveOutcome SessionCommands::writeTo(const QString& path) {
    if (const platform::Result written = session::saveSessionFile(path, m_s.net.session(), m_s.clock.today());
        !written) {
        m_s.prompts.ask(
            {QStringLiteral("SESSION NOT SAVED"), written.error(), Buttons::Ok, Answer::Ok, Icon::Critical});
        return SaveOutcome::Failed;
    }
    m_fileName = path;
    m_s.net.markSaved();
    return SaveOutcome::Saved;
}

SaveOutcome SessionCommands::save() {
    if (m_fileName.isEmpty())
        return saveAs(); // writes the session whether or not it changed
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
    m_sessionDate = today;
    return writeTo(path);
}

OpenOutcome SessionCommands::open() {
    if (m_s.net.sessionChanged()) {
        const Answer a = m_s.prompts.ask(
            question(QStringLiteral("Session"), QStringLiteral("Do you want to Save the Session?")));
        if (a == Answer::Cancel)
            return {};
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {OpenOutcome::Kind::Refused, QStringLiteral("%1: %2").arg(path, f.errorString())};
    const session::SessionFileRead read = session::readSessionFile(f.readAll(), m_s.table);
    if (!read.ok())
        return {OpenOutcome::Kind::Refused, read.error()};
    m_s.net.replaceSession(read->session);
    m_s.net.markSaved();
    m_fileName = path;
    m_sessionDate = read->sessionDate;
    return {OpenOutcome::Kind::Opened, {}};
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
        if (a == Answer::Yes && saveAs() != SaveOutcome::Saved)
            return false; // a cancelled or failed save: the net goes on
    }
    const Answer a = m_s.prompts.ask(
        question(QStringLiteral("SAVE TO REPORT"),
                 QStringLiteral("Do you want to save this Session's data to the monthly report?")));
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes) {
        const platform::Result added =
            report::addSessionToTotals(m_s.settings, m_s.net.lineCount(), m_s.net.traffic());
        if (!added) {
            m_s.prompts.ask(
                {QStringLiteral("REPORT NOT SAVED"), added.error(), Buttons::Ok, Answer::Ok, Icon::Critical});
            return false;
        }
    }
    return true;
}

} // namespace corvalen::app
