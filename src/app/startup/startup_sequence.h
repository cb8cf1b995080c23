#pragma once

#include "online/update_progress.h"
#include "online/update_services.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "platform/settings_store.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace corvalen::app {

// What the operator typed into the first-run dialog.
struct TypedIdentity {
    QString name; // "" when the dialog was closed without one
    QString call;
};

// The first-run dialog, behind an interface so a test can type into it.
class IdentityPrompts {
public:
    virtual ~IdentityPrompts() = default;
    // Asks for name and call.
    virtual TypedIdentity askNameAndCall() = 0;
    // Asks for the call only, showing the name already stored.
    virtual QString askCall(const QString& storedName) = 0;
};

// The start-up downloads, run behind the progress window.
using RunUpdates = std::function<online::UpdateReport(online::UpdateProgress&)>;
// A whole number from low to high, both included.
using RandomNumber = std::function<int(int low, int high)>;

struct StartupServices {
    platform::SettingsStore& settings;
    const platform::Clock& clock;
    IdentityPrompts& identity;
    online::UpdateProgress& updateWindow; // shown while the updates run
    RunUpdates runUpdates;
    RandomNumber randomNumber;
};

// What the splash shows and what the start learnt, step by step; a step that failed leaves its
// part at the default and says why in `failures`.
struct StartupOutcome {
    QString userName; // shown on the splash; "" keeps it hidden
    bool goodMorning = false;
    QString netControlName; // today's
    QString netControlCall;
    QString managerName;
    QString managerCall;
    int sayingNumber = 0; // 1 to 10; 0 when none was picked
    bool easter = false;
    online::UpdateReport updates;
    QStringList failures;
};

// Runs the splash's load from the legacy clean-up to the Easter check. Every step is guarded on
// its own: a step that fails or throws is noted and the next step runs, so a broken settings file
// or an unreachable server never keeps the net from starting. A started installer ends the run
// after the updates: the program is about to be replaced.
StartupOutcome runStartupSequence(StartupServices& services);

// The old new-member list under keys 1 to 500: at its first non-empty key the whole section goes.
platform::Result removeLegacyNewMembers(platform::SettingsStore& store);

// Older versions stored the manager's call where the name belongs. When the stored manager name is
// the built-in manager's call, the built-in manager's name and call are stored in its place.
platform::Result repairNetManager(platform::SettingsStore& store);

} // namespace corvalen::app
