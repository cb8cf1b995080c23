/*
 * Sets up a NetWorkspace test over a temporary home holding three roster stations, with in-memory
 * settings, a fixed clock and scripted prompts. load() runs the start-up sequence in the window's
 * order: settings, today's roster, stations, then restoring an unfinished session. Tests call it
 * before checkIn(). restartedAfterCrash() builds a second workspace over the same home, settings,
 * clock and prompts to show what a restart recovers, and stores its notices in `notices`. callsOf,
 * textsOf and callsInFile reduce a running net or a session file to plain string lists for
 * comparison.
 */
#pragma once

// The workspace with a temporary home, three stations and scripted answers.
#include "app/workspace/net_workspace.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "session/session_file.h"
#include "session/session_journal.h"
#include "settings/catalogue.h"
#include "support/station_files.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <memory>
#include <QFile>

namespace corvalen::app {

namespace catalogue = ::corvalen::settings;

// Collects each line's call in the order the running net holds its lines, so a test can check
// order and content with one list.
inline QStringList callsOf(const session::RunningNet& net) {
    QStringList calls;
    for (const session::CheckInLine& line : net.lines())
        calls.append(line.call);
    return calls;
}

// Walks the lines as callsOf does, but each entry is the whole line as session::lineText renders
// it.
inline QStringList textsOf(const session::RunningNet& net) {
    QStringList texts;
    for (const session::CheckInLine& line : net.lines())
        texts.append(session::lineText(line));
    return texts;
}

class NetWorkspaceTest : public ::testing::Test {
protected:
    NetWorkspaceTest() {
        // The body runs after the members are built, so home.folders already names the temporary
        // station file; the three members exist on disk before load() reads them.
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "12/01/2026"),
                                   testing::member("W2XYZ", "ANN", "SAT", "ALBANY NY", "12/05/2026"),
                                   testing::member("N3QRS", "JOE", "", "ERIE PA", "12/06/2026")});
    }

    // The start-up load as the window runs it, without today's net control checked in.
    void load() {
        // Auto insert is turned off first so the start-up load leaves net control out of the
        // check-ins; a failed write ends load() here, because ASSERT returns from the helper.
        ASSERT_TRUE(catalogue::write(settings, catalogue::kDisableAutoInsert, true));
        ASSERT_TRUE(markFirstRunOver(settings));
        (void)ws.loadSettings();
        ws.takeTodaysRoster();
        // Of the start-up results, only the station load report is kept for tests to inspect.
        report = ws.loadStations();
        (void)ws.restoreUnfinishedSession();
    }

    // Every call must come back Logged; the failing call is named, and the first failure returns
    // from the helper, skipping the remaining calls.
    void checkIn(std::initializer_list<const char*> calls) {
        for (const char* c : calls)
            ASSERT_EQ(ws.checkIn(QLatin1String(c)).kind, session::CheckInOutcome::Kind::Logged) << c;
    }
    QString sessionFile(const char* name) const { return home.folders.sessionsFolder + QLatin1String(name); }
    // The calls of a session file as Open reads them.
    QStringList callsInFile(const QString& path) const {
        QFile f(path);
        // A missing or unopenable file gives the single entry "<no file>", which a test can tell
        // apart from a file that reads with no lines.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        // The file is read against ws.table(); a read that is not ok gives an empty list.
        const session::SessionFileRead read = session::readSessionFile(f.readAll(), ws.table());
        QStringList calls;
        if (read.ok())
            for (const session::CheckInLine& line : read->session.lines)
                calls.append(line.call);
        return calls;
    }
    // A start after a crash (kill -9), with the same home and settings; its notices in `notices`.
    std::unique_ptr<NetWorkspace> restartedAfterCrash() {
        // Shares home, settings, clock and prompts with ws, so it finds whatever files and
        // settings the first workspace left behind.
        auto next = std::make_unique<NetWorkspace>(WorkspaceServices{home.folders, settings, clock, prompts});
        (void)next->loadSettings();
        next->takeTodaysRoster();
        (void)next->loadStations();
        notices = next->restoreUnfinishedSession();
        return next;
    }

    testing::TempHome home;
    platform::MemorySettingsStore settings;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(7, 3, 15))};
    platform::ScriptedPrompts prompts;
    // Declared after the services it is built from, because members initialise in declaration
    // order.
    NetWorkspace ws{{home.folders, settings, clock, prompts}};
    stations::LoadReport report;
    QStringList notices;
};

} // namespace corvalen::app
