#pragma once

// Snapcrate.exe under Wine for the length of one test: a display of its own (Xvfb) and a fresh Wine
// prefix in the test's scratch folder, so no run sees another's files or registry.

#include "../engine/sfx_test_support.h"
#include "support/virtual_display.h"

#include <functional>
#include <optional>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace corvalen::sfx::testing {

// The title of the self-extractor's windows.
inline const QString kWindowTitle = QStringLiteral("Trivex Self-Extracting Archive");

struct WineRun {
    int exitCode = -1;
    bool finished = false;
    std::string output; // standard output and error together
};

class WineSession {
public:
    WineSession();
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // Empty when the prefix is ready; otherwise why it is not (the test then skips with it).
    const std::string& unavailable() const { return m_unavailable; }

    const ScratchFolder& scratch() const { return m_scratch; }
    // "C:\..." inside the prefix as a Linux path.
    std::filesystem::path driveC(const std::string& windowsPath) const;
    QString displayName() const { return m_display; }

    // Runs `program` (a Linux path) under Wine with `arguments` and waits up to `timeoutMs`.
    WineRun run(const std::filesystem::path& program, const QStringList& arguments = {},
                int timeoutMs = 60'000);
    // Starts `program` under Wine without waiting; the caller drives its windows and waits on it.
    void start(QProcess& process, const std::filesystem::path& program);
    // The DOS attribute letters ("A", "R", "H", "S") Windows reports for a file of the prefix.
    std::string attributes(const std::string& windowsPath);

    // xdotool on this display; its standard output.
    std::string xdotool(const QStringList& arguments);
    // The ids of the visible windows titled `title`.
    std::vector<std::string> windows(const QString& title);
    // The id of a visible window titled `title` that is none of `known`, waiting up to `timeoutMs`;
    // empty if none comes.
    std::string waitForWindow(const QString& title, const std::vector<std::string>& known = {},
                              int timeoutMs = 20'000);
    // Waits until `done` holds, asking it every 100 ms, for up to `timeoutMs`; whether it held.
    bool pollUntil(const std::function<bool()>& done, int timeoutMs = 20'000);
    // What `window` shows now, as the pixels of a PPM picture; empty if it could not be read.
    QByteArray picture(const std::string& window);
    // Waits until `window` shows something other than `before` and has finished drawing it (two
    // looks in a row agree); what it shows then, or empty after `timeoutMs`.
    QByteArray waitForNewPicture(const std::string& window, const QByteArray& before, int timeoutMs = 20'000);
    // Gives `window` the keyboard focus and presses `keys` (xdotool key names) or types `text`.
    void pressKeys(const std::string& window, const QString& keys);
    void typeText(const std::string& window, const QString& text);
    // A picture of the whole screen in the test output folder, as PNG; its path.
    std::filesystem::path screenshot(const std::string& name);

private:
    QProcessEnvironment environment() const;

    ScratchFolder m_scratch;
    std::filesystem::path m_prefix;
    std::optional<corvalen::testing::VirtualDisplay> m_xvfb; // ends after the prefix's wineserver
    QString m_display;
    std::string m_unavailable;
};

} // namespace corvalen::sfx::testing
