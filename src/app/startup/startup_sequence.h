#pragma once

#include "online/check_updates.h"
#include "online/update_progress.h"
#include "online/update_services.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "platform/task.h"
#include "reminders/date_rules.h"
#include "settings/passwords.h"

#include <functional>
#include <memory>
#include <QObject>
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

// The notices of the splash's load that wait for the operator, behind an interface so a test can
// record them.
class StartupNotices {
public:
    virtual ~StartupNotices() = default;
    // The Saturday before a clock change.
    virtual void showClockChange(reminders::ClockChange change) = 0;
    // No callsign-service login is stored, and the offer is not switched off.
    virtual void offerLookupLogin() = 0;
    // The operator is today's net control and last month's report was not reset.
    virtual void showReportReminder() = 0;
};

// The start-up downloads, a task run behind the progress window; the start-up starts it.
using RunUpdates = std::function<std::unique_ptr<online::UpdateTask>(online::UpdateProgress&)>;
// A whole number from low to high, both included.
using RandomNumber = std::function<int(int low, int high)>;

struct StartupServices {
    platform::SettingsStore& settings;
    const platform::Clock& clock;
    IdentityPrompts& identity;
    online::UpdateProgress& updateWindow; // shown while the updates run
    RunUpdates runUpdates;
    RandomNumber randomNumber;
    StartupNotices* notices = nullptr; // none: a start that shows no notices (tests, tools)
    // The passwords; none: a start that reads none (the login is then not stored). The callsign
    // service's is read for the login offer, and `passwordsToRead` for the net (the broker's when
    // it is shared from the start), while the updates run: the start finishes once they are known.
    settings::Passwords* passwords = nullptr;
    std::vector<settings::SecretSetting> passwordsToRead{};
    // Then, before the login offer: asks the operator for a password the run needs and does not
    // keep (the broker's, for --share naming a user), and calls `done` from the event loop once
    // answered. None: nothing is asked.
    std::function<void(std::function<void()> done)> askPasswords{};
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

// The splash's load from the legacy clean-up to the Easter check, as a task driven by the event
// loop: the clock-change notice and the first-run questions, then the updates behind their window
// (which the operator may skip) while the passwords are read, then the roster, today's net
// control, a password asked for, the callsign service's login offer, the report reminder and the
// saying. Every step is guarded on its own: a
// step that fails or throws is noted (and logged) and the next step runs, so a broken settings file
// or an unreachable server never keeps the net from starting. A started installer ends the run
// after the updates: the program is about to be replaced. A cancel skips the updates and ends the
// start with what it learnt so far, the reason among its failures.
class StartupSequence : public platform::Task {
    Q_OBJECT
public:
    explicit StartupSequence(StartupServices& services, QObject* parent = nullptr);
    ~StartupSequence() override;

    // The operator's SKIP: the update under way ends at once, changing nothing, and the start goes on.
    void skipUpdates();
    const StartupOutcome& outcome() const { return m_outcome; }

signals:
    void finished(const corvalen::app::StartupOutcome& outcome);

protected:
    void run() override;
    void stop(const QString& reason) override;

private:
    void end() { finishWith(&StartupSequence::finished, m_outcome, {}); }
    void readPasswords();
    void afterUpdates(const online::UpdateReport& report);
    void whenPasswordsRead();
    void lastSteps();

    StartupServices& m_s;
    StartupOutcome m_outcome;
    std::unique_ptr<online::UpdateTask> m_updates;
    bool m_readingPasswords = false;
    bool m_waitingForPasswords = false;
};

// The old new-member list under keys 1 to 500: at its first non-empty key the whole section goes.
platform::Result removeLegacyNewMembers(platform::SettingsStore& store);

// Older versions stored the manager's call where the name belongs. When the stored manager name is
// the built-in manager's call, the built-in manager's name and call are stored in its place.
platform::Result repairNetManager(platform::SettingsStore& store);

} // namespace corvalen::app
