#pragma once

#include "lookup/lookup_session.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/transfer.h"
#include "session/running_net.h"

#include <QObject>
#include <QPointer>

class QListWidget;

namespace corvalen::stations {
class MemberPanel;
class StationEntryController;
} // namespace corvalen::stations

namespace corvalen::lookup {

struct LookupServices {
    const session::RunningNet& net; // the unknown calls, in the order the list shows them
    platform::SettingsStore& settings;
    settings::Passwords& passwords;
    platform::Transfers& transfers;
    platform::Shell& shell;
    platform::Prompts& prompts;
};

// The right-click on an unknown call: opens the member panel in ADD mode with the call at once
// and fills it from the callsign service when the answer comes; without a stored login, the
// service's web page for the call opens in the browser instead.
class LookupController : public QObject {
    Q_OBJECT
public:
    LookupController(QListWidget* unknownList, stations::StationEntryController& entry,
                     LookupServices services, std::chrono::milliseconds timeLimit = LookupSession::kTimeLimit,
                     QObject* parent = nullptr);

    void lookUp(const QString& call);
    const LookupSession& session() const { return m_session; }
    // A lookup is under way: its login's password being read, or the service asked.
    bool busy() const { return m_fetching || m_session.busy(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answered(const LookupOutcome& outcome);

    QPointer<QListWidget> m_list;
    QObject* m_listViewport = nullptr; // compared, never used
    stations::StationEntryController& m_entry;
    LookupServices m_s;
    LookupSession m_session;
    bool m_fetching = false; // the login's password is being read for a lookup
};

} // namespace corvalen::lookup
