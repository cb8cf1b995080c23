#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "update_fetch.h"

#include <QString>
#include <QStringList>

namespace corvalen::online {

// What the start-up updates work with; made by the start-up (or a test).
struct UpdateServices {
    platform::SettingsStore& settings;
    platform::Prompts& prompts;
    platform::Programs& programs;
    const platform::Clock& clock;
    platform::Folders folders;
    QString runningProgram;     // this run's executable: backed up before a new build is installed
    QString snapcrateProgram;   // the installed self-extractor that unpacks a picture bundle
    QString programVersion;     // this build's number ("7.8.4"), weighed against the server's
    UpdateBudgets budgets = {}; // the downloads' sizes and deadlines
};

// What the start-up learns from the updates.
struct UpdateReport {
    QString dbDate;                // the server's database date "mm/dd/yy"; "" when none was found
    bool installerStarted = false; // a new build is being installed: the program ends at once
    bool skipped = false;          // the operator skipped what was left of the updates
    QStringList refusals;          // what the operator was told of refused downloads
};

} // namespace corvalen::online
