// The start as the operator sees it: Qtx and a minimal Qt window (a main window with one label)
// started as programs on a virtual X display, taking turns, each over a fresh home. Qtx's home is
// an ordinary morning: not a first run (the options an earlier start stores are there, the reminder
// sounds installed), 1000 stations with their dates already in the long form, a distribution server
// with nothing on it (nothing to download), the operator neither net control nor maintainer.
//   first window: launch to the first window mapped and drawn (the update window or the splash);
//   hand-over:    a key sent to the splash (its five-second wait ended at once) to the main window
//                 mapped and drawn; with --key-after the key goes that many milliseconds after the
//                 splash is drawn, as an operator who reads it first would send it;
//   peak memory:  the highest resident size (VmHWM) once the window is up and has settled.
// Prints the medians and the ratios to the minimal window's start.
// Usage: startup_on_display [--rounds N] [--key-after MS] <minimal window program> <Qtx> [<another Qtx> ...]
//        (several builds of Qtx are measured in the same run, each against the same minimal window)
//        startup_on_display --prepare <Qtx> <folder>   (a morning's home there, for profiling by hand)
#include "platform/short_date.h"
#include "reminders/reminder_sounds.h"
#include "stations/station_record.h"
#include "support/program_environment.h"
#include "support/virtual_display.h"
#include "x_window_watcher.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>
#include <vector>

using namespace corvalen;
using bench::Clock;

namespace {

constexpr auto kDeadline = std::chrono::seconds(60);
// Long enough for what a start leaves for its first idle moments.
constexpr auto kSettle = std::chrono::milliseconds(500);
const char* const kSplashTitle = "CORVALEN SECTION NET";
const char* const kMainTitle = "Corvalen Net Version";
constexpr std::uint8_t kSpaceKeycode = 65; // on the virtual display's keymap

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QByteArray morningSettings(const QString& home) {
    QByteArray text =
        "[First]\nFirstime=FALSE\n"
        "[Options]\nDisable_AI=False\nDisable_WindowFlash=True\nDisableBirthdaySound=True\n"
        "Enable_PictureUpdate=False\nDisable_EnterKeyDing=False\nDisablePreambleWindow=False\n"
        "[Settings]\nchkNoShow=1\nUser Name=ANN\nUser Call=N2XYZ\nNetMgr=ABE\nNetMgrCall=K7ABE\n"
        "[Report]\nSessions=4\nCheckins=57\nTraffic=6\n"
        "[Server]\nBaseURL=" +
        home.toUtf8() + "/server/\n";
    for (const char* section : {"[NetCtl]\n", "[NetCtlCall]\n"}) {
        text += section;
        for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
            text += QByteArray(day) + '=' + (section[7] == 'C' ? "W7NCS" : "NORA") + '\n';
    }
    return text;
}

QByteArray thousandStations() {
    QByteArray bytes;
    const QDate lastWeek = QDate::currentDate().addDays(-7);
    for (int n = 1; n < stations::kMaxRecords; ++n) {
        stations::StationRecord r;
        r.call = QStringLiteral("W%1").arg(n, 5, 10, QLatin1Char('0'));
        r.name = QStringLiteral("OPERATOR");
        r.city = QStringLiteral("SPRINGFIELD MA");
        r.lastCheckIn = platform::paddedDate(lastWeek.addDays(-(n % 60)));
        bytes += stations::encodeRecord(r);
    }
    stations::StationRecord netControl;
    netControl.call = QStringLiteral("W7NCS");
    netControl.name = QStringLiteral("NORA");
    netControl.lastCheckIn = platform::paddedDate(lastWeek);
    return bytes + stations::encodeRecord(netControl);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// `program` is Qtx; its reminder sounds are installed as an earlier start installed them.
void prepareMorning(const QString& home, const QString& program) {
    QDir().mkpath(home + QStringLiteral("/server"));
    for (const char* sound : reminders::kReminderSounds) {
        QFile source(QFileInfo(program).path() + QStringLiteral("/sounds/") + QLatin1String(sound));
        if (!source.open(QIODevice::ReadOnly))
            qFatal("no %s beside %s", sound, qPrintable(program));
        writeFile(home + QStringLiteral("/data/Brenlow Software/") + QLatin1String(sound), source.readAll());
    }
    writeFile(home + QStringLiteral("/config/Velnix/Velnix.ini"), morningSettings(home));
    writeFile(home + QStringLiteral("/Corvalen Net/Version 5/qtx.dat"), thousandStations());
}

long peakResidentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

struct Launched {
    QTemporaryDir home;
    QProcess process;
    Clock::time_point launched;

    Launched(const QString& program, const QString& display, bool morning) {
        if (morning)
            prepareMorning(home.path(), program);
        process.setProcessEnvironment(testing::programEnvironment(display, home.path()));
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        launched = Clock::now();
        process.start(program, {});
        if (!process.waitForStarted())
            qFatal("%s did not start", qPrintable(program));
    }
    // Lets the window settle, reads the peak and ends the program.
    long endAfterSettling(bench::XWindowWatcher& watcher) {
        while (watcher.nextPainted(Clock::now() + kSettle)) {
        }
        const long peak = peakResidentKb(process.processId());
        process.kill();
        process.waitForFinished();
        return peak;
    }
};

bench::SeenWindow painted(bench::XWindowWatcher& watcher, const char* what) {
    const auto seen = watcher.nextPainted(Clock::now() + kDeadline);
    if (!seen)
        qFatal("no window came for %s", what);
    return *seen;
}

// One program's figures, a value per round.
struct Figures {
    std::vector<double> start, handOver, peak;
};

void runMinimal(const QString& program, const QString& display, bench::XWindowWatcher& watcher, Figures& f) {
    Launched minimal(program, display, false);
    f.start.push_back(msBetween(minimal.launched, painted(watcher, "the minimal window").painted));
    f.peak.push_back(double(minimal.endAfterSettling(watcher)));
}

void runQtx(const QString& program, const QString& display, bench::XWindowWatcher& watcher, Figures& f,
            std::chrono::milliseconds keyAfter) {
    Launched qtx(program, display, true);
    bench::SeenWindow seen = painted(watcher, "Qtx");
    f.start.push_back(msBetween(qtx.launched, seen.painted));
    Clock::time_point keySent{};
    while (seen.title.find(kMainTitle) == std::string::npos) {
        if (seen.title == kSplashTitle) {
            std::this_thread::sleep_for(keyAfter);
            keySent = Clock::now();
            watcher.sendKey(seen.id, kSpaceKeycode);
        }
        seen = painted(watcher, "Qtx's main window");
    }
    if (keySent == Clock::time_point{})
        qFatal("the main window came without the splash");
    f.handOver.push_back(msBetween(keySent, seen.painted));
    f.peak.push_back(double(qtx.endAfterSettling(watcher)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--prepare")) {
        prepareMorning(arguments[3], arguments[2]);
        return 0;
    }
    int rounds = 9;
    if (arguments.size() > 2 && arguments[1] == QLatin1String("--rounds")) {
        rounds = std::max(1, arguments[2].toInt());
        arguments.remove(1, 2);
    }
    std::chrono::milliseconds keyAfter{0};
    if (arguments.size() > 2 && arguments[1] == QLatin1String("--key-after")) {
        keyAfter = std::chrono::milliseconds(std::max(0, arguments[2].toInt()));
        arguments.remove(1, 2);
    }
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: startup_on_display [--rounds N] [--key-after MS] <minimal window "
                             "program> <Qtx> [<Qtx> ...]\n");
        return 2;
    }
    const QString minimalProgram = arguments[1];
    const QStringList qtxPrograms = arguments.mid(2);
    testing::VirtualDisplay display;
    if (display.name().isEmpty())
        qFatal("%s", qPrintable(display.error()));
    bench::XWindowWatcher watcher(display.name().toStdString());
    if (!watcher.error().empty())
        qFatal("%s", watcher.error().c_str());

    Figures minimal;
    std::vector<Figures> qtx(std::size_t(qtxPrograms.size()));
    for (int i = 0; i < rounds; ++i) {
        // Taking turns, each round in another order, so none always starts on caches another warmed.
        const int programs = int(qtxPrograms.size()) + 1;
        for (int k = 0; k < programs; ++k) {
            const int which = (k + i) % programs;
            if (which == 0)
                runMinimal(minimalProgram, display.name(), watcher, minimal);
            else
                runQtx(qtxPrograms[which - 1], display.name(), watcher, qtx[std::size_t(which - 1)],
                       keyAfter);
        }
        std::fprintf(stderr, "round %d of %d done\n", i + 1, rounds);
    }
    const double minimalStart = median(minimal.start);
    const double minimalPeak = median(minimal.peak);
    std::printf("medians of %d rounds, on a virtual X display, the key %lld ms after the splash is drawn\n",
                rounds, static_cast<long long>(keyAfter.count()));
    std::printf("minimal window: launch to drawn %.1f ms, peak resident %.0f kB\n", minimalStart,
                minimalPeak);
    for (std::size_t n = 0; n < qtx.size(); ++n) {
        const Figures& f = qtx[n];
        std::printf("%s\n", qPrintable(qtxPrograms[int(n)]));
        std::printf("  first window: launch to drawn       %7.1f ms  %.2f x minimal\n", median(f.start),
                    median(f.start) / minimalStart);
        std::printf("  hand-over: key on splash to drawn   %7.1f ms  %.2f x minimal\n", median(f.handOver),
                    median(f.handOver) / minimalStart);
        std::printf("  peak resident                       %7.0f kB  %.2f x minimal\n", median(f.peak),
                    median(f.peak) / minimalPeak);
    }
    return 0;
}
