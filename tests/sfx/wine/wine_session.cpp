/*
 * Gives each test a private Wine prefix on its own Xvfb display, plus helpers to run programs in
 * it, read DOS attributes, find windows with xdotool and capture them with ImageMagick's import.
 * The constructor stops at the first missing piece and records why in m_unavailable, so every
 * later call assumes the test skipped when unavailable() is not empty. Each child process gets
 * environment(), which binds it to this prefix and display. waitForWindow and waitForNewPicture
 * are built on pollUntil, and the destructor stops the prefix's wineserver only once a display was
 * obtained.
 */
#include "wine_session.h"

#include "support/temp_home.h"

#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace corvalen::sfx::testing {

namespace {

// Copies a process's output bytes into a std::string so they can join messages and returned text.
std::string text(const QByteArray& bytes) {
    return bytes.toStdString();
}

} // namespace

// m_prefix is built from m_scratch, which works only because m_scratch is declared before m_prefix
// in the class.
WineSession::WineSession() : m_prefix(m_scratch / "prefix") {
    if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty()) {
        m_unavailable = "wine is not installed (scripts/ensure-deps.sh --tests installs wine64)";
        return;
    }
    // An empty name() means Xvfb did not start, and error() then gives the reason.
    m_xvfb.emplace(QStringLiteral("1024x768x24"));
    if (m_xvfb->name().isEmpty()) {
        m_unavailable = m_xvfb->error().toStdString();
        return;
    }
    m_display = m_xvfb->name();

    QProcess boot;
    boot.setProcessEnvironment(environment());
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(QStringLiteral("wineboot"), {QStringLiteral("--init")});
    const bool done = boot.waitForFinished(120'000);
    // The prefix counts as made only if wineboot finished within 120 s, exited with 0 and left
    // drive_c/windows behind; otherwise the message carries the exit code or the time-out,
    // followed by the merged output.
    if (!done || boot.exitCode() != 0 || !std::filesystem::is_directory(m_prefix / "drive_c" / "windows")) {
        m_unavailable =
            "the Wine prefix could not be created in " + m_prefix.string() + ": " +
            (done ? "wineboot ended with " + std::to_string(boot.exitCode()) : std::string("timed out")) +
            "\n" + text(boot.readAll());
        // Stops and reaps a wineboot still running after the time-out, so it does not outlive the
        // constructor.
        boot.kill();
        boot.waitForFinished();
    }
}

WineSession::~WineSession() {
    // m_display is set only after Xvfb started, so a session that failed before that point never
    // starts a wineserver just to stop it.
    if (!m_display.isEmpty()) {
        // The prefix's own wineserver, and with it whatever this test left running in the prefix.
        QProcess stop;
        stop.setProcessEnvironment(environment());
        stop.start(QStringLiteral("wineserver"), {QStringLiteral("-k")});
        // The members are destroyed after this, which ends Xvfb only once the prefix's programs
        // are gone.
        stop.waitForFinished(20'000);
    }
}

QProcessEnvironment WineSession::environment() const {
    // Starts from this process's environment so PATH and the rest reach Wine, then points it at
    // this prefix and display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), QString::fromStdString(m_prefix.string()));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No offer to install Mono or Gecko while the prefix is made: nobody is there to answer it.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree=;mshtml="));
    // Removed so a Qt platform chosen for the test process is not passed on to the programs run
    // here.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

std::filesystem::path WineSession::driveC(const std::string& windowsPath) const {
    // Example: "C:\Wizard Out\pics\W1AW.jpg" has ':' at index 1, so "C:" is dropped and the
    // backslashes become slashes, which yields <prefix>/drive_c/Wizard Out/pics/W1AW.jpg. A path
    // without a drive letter is kept whole.
    std::string rest = windowsPath.substr(windowsPath.rfind(':') == 1 ? 2 : 0);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    // Leading slashes must go: appending an absolute path to a std::filesystem::path replaces it
    // and would leave the prefix.
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    return m_prefix / "drive_c" / rest;
}

WineRun WineSession::run(const std::filesystem::path& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The program's own folder is the working directory, so relative paths it uses resolve beside
    // it.
    process.setWorkingDirectory(QString::fromStdString(program.parent_path().string()));
    process.start(QStringLiteral("wine"), QStringList{QString::fromStdString(program.string())} + arguments);
    WineRun result;
    result.finished = process.waitForFinished(timeoutMs);
    // On time-out the process is killed and reaped and finished stays false; output still holds
    // whatever was printed before the kill.
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.output = text(process.readAll());
    return result;
}

void WineSession::start(QProcess& process, const std::filesystem::path& program) {
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QString::fromStdString(program.parent_path().string()));
    // Unlike run, this neither passes arguments nor waits: the caller owns `process` and must wait
    // on it or kill it.
    process.start(QStringLiteral("wine"), {QString::fromStdString(program.string())});
}

std::string WineSession::attributes(const std::string& windowsPath) {
    QProcess process;
    process.setProcessEnvironment(environment());
    // attrib runs inside Wine's cmd, so windowsPath is given in Windows form.
    process.start(QStringLiteral("wine"), {QStringLiteral("cmd"), QStringLiteral("/c"),
                                           QStringLiteral("attrib"), QString::fromStdString(windowsPath)});
    process.waitForFinished(60'000);
    // "A    R       C:\...": the letters stand before the path.
    const std::string line = text(process.readAllStandardOutput());
    // The path's first three characters, such as "C:\", mark where the path starts in the output.
    // Everything before them, minus spaces, is the letter set, so "A    R       C:\x" gives "AR".
    const auto path = line.find(windowsPath.substr(0, 3));
    std::string letters;
    for (char c : line.substr(0, path))
        if (c != ' ')
            letters += c;
    return letters;
}

std::string WineSession::xdotool(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment());
    // xdotool runs directly rather than under Wine; environment() gives it this session's DISPLAY.
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10'000);
    return text(process.readAllStandardOutput().trimmed());
}

std::vector<std::string> WineSession::windows(const QString& title) {
    const std::string ids =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                 QStringLiteral("^") + title + QStringLiteral("$")});
    std::vector<std::string> found;
    // Splits xdotool's newline-separated ids and skips empty lines. Clamping end to size keeps the
    // last id when no newline follows it, so "123\n456" gives {"123", "456"}.
    for (std::size_t at = 0; at < ids.size();) {
        const std::size_t end = std::min(ids.find('\n', at), ids.size());
        if (end > at)
            found.push_back(ids.substr(at, end - at));
        at = end + 1;
    }
    return found;
}

bool WineSession::pollUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    // done is asked before any pause, so a condition that already holds returns true at once; with
    // timeoutMs 0, a false one returns false after a single ask.
    while (!done()) {
        if (waited.elapsed() >= timeoutMs)
            return false;
        // The pause between two questions, not a wait for something to happen: the questions go
        // to other programs (xdotool, ImageMagick, the file system Wine writes to), and no event
        // tells this process of a window Wine maps or a file it writes. Asked without a pause,
        // they would take the CPU Wine needs.
        QThread::msleep(100);
    }
    return true;
}

std::string WineSession::waitForWindow(const QString& title, const std::vector<std::string>& known,
                                       int timeoutMs) {
    std::string found;
    // On time-out, found stays empty, and that is the "none came" answer, so pollUntil's result is
    // not needed.
    pollUntil(
        [&] {
            for (const std::string& id : windows(title))
                if (std::find(known.begin(), known.end(), id) == known.end()) {
                    found = id;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

QByteArray WineSession::picture(const std::string& window) {
    QProcess process;
    process.setProcessEnvironment(environment());
    // "ppm:-" makes import write the window as PPM on standard output. A non-zero exit gives an
    // empty array, which callers tell apart from a picture.
    process.start(QStringLiteral("import"),
                  {QStringLiteral("-window"), QString::fromStdString(window), QStringLiteral("ppm:-")});
    process.waitForFinished(20'000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

QByteArray WineSession::waitForNewPicture(const std::string& window, const QByteArray& before,
                                          int timeoutMs) {
    QByteArray last = before;
    QByteArray settled;
    pollUntil(
        [&] {
            const QByteArray now = picture(window);
            // A picture settles only when it is non-empty, differs from `before` and equals the
            // previous capture. Because last starts as `before`, at least two captures about 100
            // ms apart are needed.
            if (!now.isEmpty() && now != before && now == last)
                settled = now;
            last = now;
            return !settled.isEmpty();
        },
        timeoutMs);
    return settled;
}

void WineSession::pressKeys(const std::string& window, const QString& keys) {
    // --sync waits until the window really has focus, so the keys reach it rather than the
    // previous focus.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromStdString(window)});
    xdotool({QStringLiteral("key"), keys});
}

void WineSession::typeText(const std::string& window, const QString& text) {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromStdString(window)});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

std::filesystem::path WineSession::screenshot(const std::string& name) {
    const QString folder = corvalen::testing::testOutputFolder();
    QDir().mkpath(folder);
    const std::filesystem::path file = std::filesystem::path(folder.toStdString()) / (name + ".png");
    QProcess process;
    process.setProcessEnvironment(environment());
    // "root" captures the whole Xvfb screen. The path is returned even if import failed, since its
    // exit code is not checked.
    process.start(QStringLiteral("import"),
                  {QStringLiteral("-window"), QStringLiteral("root"), QString::fromStdString(file.string())});
    process.waitForFinished(20'000);
    return file;
}

} // namespace corvalen::sfx::testing
