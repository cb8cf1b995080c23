#pragma once

#include "online/check_updates.h"
#include "platform/programs.h"
#include "program_values.h"
#include "startup/startup_sequence.h"
#include "startup/ui/startup_notices.h"
#include "startup/ui/update_window.h"
#include "startup/ui/user_name_dialog.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace corvalen::app {

// What the program's own start needs up to the splash and never again: the updates' window and
// services and the start-up sequence itself. Made at start and released once the main window takes
// over, so none of it stays in memory for the rest of the run.
struct StartupRunServices {
    platform::SettingsStore& settings;
    platform::Prompts& prompts;
    platform::KeyboardLocks& keyboard;
    const platform::Clock& clock;
    const platform::Folders& folders;
    platform::Transfers& transfers;
    QUrl serverBaseUrl;
    QSize screen;
    settings::Passwords& passwords;
    std::vector<settings::SecretSetting> passwordsToRead; // for the net, besides the login's
    std::function<void(std::function<void()> done)> askPasswords;
};

class StartupRun {
public:
    explicit StartupRun(const StartupRunServices& s)
        : m_updateWindow(s.screen), m_updatePrompts(s.prompts, m_updateWindow),
          // A picture bundle is unpacked by the self-extractor installed beside this program, never
          // run itself; a new build backs up this program's own file.
          m_updateServices{s.settings,
                           m_updatePrompts,
                           m_programs,
                           s.clock,
                           s.folders,
                           QCoreApplication::applicationFilePath(),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/Snapcrate"),
                           QLatin1String(kProgramVersion)},
          m_identity(s.screen), m_notices(s.screen, s.settings, s.passwords, s.prompts, s.keyboard),
          m_fetcher(s.transfers, s.serverBaseUrl),
          m_startup{s.settings,
                    s.clock,
                    m_identity,
                    m_updateWindow,
                    [this](online::UpdateProgress& progress) {
                        return std::make_unique<online::UpdateRun>(m_updateServices, m_fetcher, progress);
                    },
                    [](int low, int high) { return QRandomGenerator::global()->bounded(low, high + 1); },
                    &m_notices,
                    &s.passwords,
                    s.passwordsToRead,
                    s.askPasswords},
          m_sequence(m_startup) {
        m_updateWindow.setSkipAction([this] { m_sequence.skipUpdates(); });
    }
    StartupRun(const StartupRun&) = delete;
    StartupRun& operator=(const StartupRun&) = delete;

    StartupSequence& sequence() { return m_sequence; }
    UpdateWindow& updateWindow() { return m_updateWindow; }

private:
    UpdateWindow m_updateWindow;
    PromptsOverUpdateWindow m_updatePrompts;
    platform::QtPrograms m_programs;
    online::UpdateServices m_updateServices;
    DialogIdentityPrompts m_identity;
    DialogStartupNotices m_notices;
    online::UpdateFetcher m_fetcher;
    StartupServices m_startup;
    StartupSequence m_sequence;
};

} // namespace corvalen::app
