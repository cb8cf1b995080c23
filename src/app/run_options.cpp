/*
 * Holds three arrays indexed by each option's enum value: its stored choice, an optional value for
 * this run, and a lock. Each change emits changed so that menus redraw, and before load every
 * stored choice reads off.
 */
#include "run_options.h"

namespace corvalen::app {

RunOptions::RunOptions(platform::SettingsStore& store, QObject* parent) : QObject(parent), m_store(store) {}

std::optional<QString> RunOptions::load() {
    const LoadedOptions loaded = loadOptions(m_store);
    for (const OptionEntry& e : kOptionEntries) {
        // Every entry is set and announced, so the menus show what was read even when a notice is
        // returned below.
        m_chosen[index(e.option)] = loaded.isChecked(e.option);
        emit changed(e.option);
    }
    // A key without a Boolean takes the notice over a save error; of the save errors, only the
    // first is shown.
    if (!loaded.invalidKeys.isEmpty())
        return QStringLiteral("OPTION NOT TRUE OR FALSE: ") + loaded.invalidKeys.join(QStringLiteral(", "));
    if (!loaded.saveErrors.isEmpty())
        return QStringLiteral("SETTINGS NOT SAVED: ") + loaded.saveErrors.first();
    return std::nullopt;
}

bool RunOptions::isOn(Option option) const {
    return m_thisRun[index(option)].value_or(m_chosen[index(option)]);
}

platform::Result RunOptions::choose(Option option, bool on) {
    if (isLocked(option)) {
        emit changed(option); // the menu shows the locked value again
        return platform::Result::success();
    }
    platform::Result stored = saveOption(m_store, option, on);
    // A failed store keeps the old choice and any value for this run, and still emits changed so
    // the menu's check returns to what holds.
    if (stored) {
        m_chosen[index(option)] = on;
        m_thisRun[index(option)].reset();
    }
    emit changed(option);
    return stored;
}

void RunOptions::setForThisRun(Option option, bool on, bool locked) {
    m_thisRun[index(option)] = on;
    m_locked[index(option)] = locked;
    emit changed(option);
}

} // namespace corvalen::app

#include "moc_run_options.cpp"
