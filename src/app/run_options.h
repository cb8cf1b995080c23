#pragma once

#include "options.h"

#include <array>
#include <optional>
#include <QObject>

namespace corvalen::app {

// The Options menu's entries for this run: each the operator's stored choice and, for some runs,
// a value held for this run only (the store keeps what the operator chose). Menus show it; nothing
// reads a check mark back.
class RunOptions : public QObject {
    Q_OBJECT
public:
    explicit RunOptions(platform::SettingsStore& store, QObject* parent = nullptr);

    // Reads the stored choices (from the second start on; a first run keeps them all off). The
    // notice for the status line when a key holds no Boolean or a default could not be stored.
    std::optional<QString> load();

    // What the option is for this run: the value set for this run when there is one, else the
    // stored choice.
    bool isOn(Option option) const;
    // The operator cannot change it for now (its menu entry is disabled).
    bool isLocked(Option option) const { return m_locked[index(option)]; }

    // The operator's choice from the menu, stored at once; it replaces a value set for this run. A
    // locked option is not the operator's to change; a failed store leaves everything as it was.
    platform::Result choose(Option option, bool on);
    // The option is `on` for this run only (the store keeps what the operator chose); `locked`
    // keeps the operator from changing it until it is set again.
    void setForThisRun(Option option, bool on, bool locked);

signals:
    void changed(corvalen::app::Option option);

private:
    static std::size_t index(Option option) { return static_cast<std::size_t>(option); }

    platform::SettingsStore& m_store;
    std::array<bool, kOptionEntries.size()> m_chosen{};
    std::array<std::optional<bool>, kOptionEntries.size()> m_thisRun{};
    std::array<bool, kOptionEntries.size()> m_locked{};
};

} // namespace corvalen::app
