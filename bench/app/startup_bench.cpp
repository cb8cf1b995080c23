// What the main window costs at start-up, measured against minimal Qt windows, all on the
// offscreen platform in the same run:
//   blank: a QWidget made, shown, its events processed, destroyed; it draws no text, so it never
//          loads the font database (fontconfig reading its configuration is most of a text
//          window's first start);
//   label: the same with one line of text, the least a window that says anything pays;
//   main:  the main window made, loaded over a station file with 999 dates to normalise, shown,
//          its events processed, destroyed (a fresh copy of the file each round).
// Each is timed twice: as a whole program start (a new process each round, from its launch to its
// exit, so Qt's own start-up is in both) and inside one warm process (the window alone).
//   start: the whole start of Qtx without the splash's five seconds: the start-up
//          sequence run with the real update stages against the sample distribution folder, then the
//          splash made and shown, then the main window as above.
// Prints the medians and main / label (main / blank beside it). Usage: startup_bench [rounds]
#include "app/main_window.h"
#include "app/options.h"
#include "app/program_values.h"
#include "app/startup/startup_sequence.h"
#include "app/startup/ui/splash_window.h"
#include "app/startup/ui/update_window.h"
#include "online/check_updates.h"
#include "platform/clock.h"
#include "platform/curl_transfers.h"
#include "platform/folders.h"
#include "platform/keyboard_locks.h"
#include "platform/print_setup.h"
#include "platform/programs.h"
#include "platform/prompts.h"
#include "platform/recording_printer.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/short_date.h"
#include "platform/sound.h"
#include "settings/catalogue.h"
#include "stations/station_record.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <vector>

using namespace corvalen;

namespace {

const QDate kToday(2026, 3, 14); // a Saturday

// 999 stations whose last check-in is in the short form ("3/5/2025"), then today's net control.
QByteArray stationsToNormalise() {
    QByteArray bytes;
    for (int n = 1; n < stations::kMaxRecords; ++n) {
        stations::StationRecord r;
        r.call = QStringLiteral("W%1").arg(n, 5, 10, QLatin1Char('0'));
        r.name = QStringLiteral("OPERATOR");
        r.city = QStringLiteral("SPRINGFIELD MA");
        r.lastCheckIn = platform::shortDate(QDate(2025, n % 9 + 1, n % 7 + 1));
        bytes += stations::encodeRecord(r);
    }
    stations::StationRecord netControl;
    netControl.call = QStringLiteral("W1AW");
    netControl.name = QStringLiteral("HIRAM");
    netControl.status = QStringLiteral("SAT");
    netControl.lastCheckIn = platform::paddedDate(kToday.addDays(-7));
    return bytes + stations::encodeRecord(netControl);
}

platform::Folders foldersUnder(const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    return platform::Folders::fromEnvironment(env, home + QStringLiteral("/media"));
}

// A home of its own with the program folders, a settings file from an earlier start and today's
// net control in the roster.
struct BenchHome {
    QTemporaryDir dir;
    platform::Folders folders = foldersUnder(dir.path());
    QByteArray pristine = stationsToNormalise();

    BenchHome() {
        for (const QString& f : {folders.systemFolder, folders.versionFolder, folders.dataFolder})
            QDir().mkpath(f);
        platform::IniSettingsStore store(folders.configFile);
        const QString day = settings::rosterKeyOf(kToday);
        for (const platform::Result& r :
             {app::markFirstRunOver(store),
              settings::write(store, settings::kRosterNames, day, QStringLiteral("HIRAM")),
              settings::write(store, settings::kRosterCalls, day, QStringLiteral("W1AW")),
              settings::write(store, settings::kUserName, QStringLiteral("HIRAM")),
              settings::write(store, settings::kUserCall, QStringLiteral("W1AW")),
              settings::write(store, settings::kQrzLoginNotOffered, 1)}) {
            if (!r)
                qFatal("cannot prepare the settings: %s", qPrintable(r.error()));
        }
    }

    void freshStationFile() const {
        QFile f(folders.stationFile());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pristine) != pristine.size())
            qFatal("cannot write the station file");
    }

    bool datesNormalised() const {
        QFile f(folders.stationFile());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        return stations::decodeRecord(f.read(stations::kRecordSize)).lastCheckIn.size() ==
               stations::kLastCheckInWidth;
    }
};

void showBlankWindow() {
    {
        QWidget w;
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

void showLabelWindow() {
    {
        QLabel w(QStringLiteral("CORVALEN SECTION NET"));
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

void showMainWindow(const platform::Folders& folders) {
    platform::IniSettingsStore store(folders.configFile);
    platform::FixedClock clock(kToday);
    platform::RecordingSoundPlayer sound;
    platform::ScriptedPrompts prompts;
    platform::MemoryKeyboardLocks keyboard;
    platform::CurlTransfers transfers; // the main window starts none at its load
    platform::RecordingPrinters printers;
    platform::RecordingShell shell;
    appearance::ScriptedAppearanceDialogs appearanceDialogs;
    platform::ScriptedPrintSetupDialogs printSetupDialogs;
    {
        // No password is read at this start: the store is never asked.
        platform::MemorySecretStore secrets;
        settings::Passwords passwords(secrets, store);
        app::MainWindow w({folders, store, passwords, clock, sound, prompts, keyboard, QSize(1280, 1024),
                           QString(), transfers, QUrl(), printers, shell, appearanceDialogs,
                           printSetupDialogs, QRect()});
        w.load();
        w.show();
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

// The operator is known, so the start asks nothing; a question would be a failure of the bench.
class KnownOperator final : public app::IdentityPrompts {
public:
    app::TypedIdentity askNameAndCall() override { qFatal("the bench's operator was asked for a name"); }
    QString askCall(const QString&) override { qFatal("the bench's operator was asked for a call"); }
};

void showStartThenMainWindow(const platform::Folders& folders) {
    const QSize screen(1280, 1024);
    {
        platform::IniSettingsStore store(folders.configFile);
        platform::FixedClock clock(kToday);
        platform::ScriptedPrompts prompts;
        platform::CurlTransfers transfers;
        platform::QtPrograms programs;
        KnownOperator identity;
        app::UpdateWindow updateWindow(screen);
        online::UpdateServices updates{store,     prompts,
                                       programs,  clock,
                                       folders,   QCoreApplication::applicationFilePath(),
                                       QString(), QLatin1String(app::kProgramVersion)};
        online::UpdateFetcher fetcher(transfers,
                                      QUrl::fromLocalFile(QStringLiteral(CORVALEN_DISTRIBUTION_DIR "/")));
        app::StartupServices startup{store,
                                     clock,
                                     identity,
                                     updateWindow,
                                     [&](online::UpdateProgress& progress) {
                                         return std::make_unique<online::UpdateRun>(updates, fetcher,
                                                                                    progress);
                                     },
                                     [](int low, int) { return low; }};
        app::StartupSequence sequence(startup);
        sequence.start();
        // The bench drives the event loop itself, as the program's own loop would.
        while (!sequence.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const app::StartupOutcome& outcome = sequence.outcome();
        if (!prompts.asked.empty())
            qFatal("the start asked: %s", qPrintable(prompts.asked.front().text));
        // As the program does: the splash is made once the start-up is done.
        app::SplashWindow splash(screen);
        splash.present(outcome);
        splash.show();
        QApplication::processEvents();
    }
    showMainWindow(folders);
}

double timed(const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

// One whole program start: this program again, showing one window and ending. The station file
// is put back to its 999 short dates first, unless the start is to find them already normalised.
double programStart(const QString& window, const BenchHome& home, bool datesNormalised = false) {
    if (!datesNormalised)
        home.freshStationFile();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return timed([&] {
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--show"), window, home.dir.path()});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            qFatal("the %s window's program start failed", qPrintable(window));
    });
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double blank;
    double label;
    double main;
    double mainNormalised = 0; // the same start over a file whose dates need nothing
    double whole = 0;          // splash, start-up sequence and updates, then the main window
};

void print(const char* what, const Figures& f) {
    std::printf("%s\n", what);
    std::printf("  blank Qt window (no text)            %8.2f ms\n", f.blank);
    std::printf("  Qt window with one label             %8.2f ms\n", f.label);
    std::printf("  main window, 999 dates to normalise  %8.2f ms\n", f.main);
    std::printf("  ratio main / label                   %8.2f\n", f.main / f.label);
    std::printf("  ratio main / blank                   %8.2f\n", f.main / f.blank);
    if (f.mainNormalised > 0)
        std::printf("  main window, dates already normalised %7.2f ms (%.2f x label)\n", f.mainNormalised,
                    f.mainNormalised / f.label);
    if (f.whole > 0)
        std::printf("  whole start (splash, updates, main)  %8.2f ms (%.2f x label, %.2f x blank)\n", f.whole,
                    f.whole / f.label, f.whole / f.blank);
}

QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns about window hints it cannot honour on every window shown, and Qt
// about a missing runtime folder in every process: noise between the figures.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints")) &&
        !message.contains(QLatin1String("raise()")) && !message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    args.push_back(platformOption);
    args.push_back(offscreen);
    int qtArgc = static_cast<int>(args.size());
    qtHandler = qInstallMessageHandler(quietHandler);
    QApplication application(qtArgc, args.data());

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--show")) {
        if (arguments[2] == QLatin1String("main"))
            showMainWindow(foldersUnder(arguments[3]));
        else if (arguments[2] == QLatin1String("start"))
            showStartThenMainWindow(foldersUnder(arguments[3]));
        else if (arguments[2] == QLatin1String("label"))
            showLabelWindow();
        else
            showBlankWindow();
        return 0;
    }
    const int rounds = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 15;

    const BenchHome home;
    home.freshStationFile();
    // The first window of a process pays for fonts, styles and the platform plugin: the warm
    // figures leave it out.
    showBlankWindow();
    showLabelWindow();
    showMainWindow(home.folders);
    if (!home.datesNormalised()) {
        std::fprintf(stderr, "the main window's load did not normalise the station dates\n");
        return 1;
    }

    std::vector<double> blankStart, labelStart, mainStart, normalisedStart, wholeStart, blankWarm, labelWarm,
        mainWarm;
    for (int i = 0; i < rounds; ++i) {
        blankStart.push_back(programStart(QStringLiteral("blank"), home));
        labelStart.push_back(programStart(QStringLiteral("label"), home));
        mainStart.push_back(programStart(QStringLiteral("main"), home));
        normalisedStart.push_back(programStart(QStringLiteral("main"), home, true));
        wholeStart.push_back(programStart(QStringLiteral("start"), home));
        blankWarm.push_back(timed(showBlankWindow));
        labelWarm.push_back(timed(showLabelWindow));
        home.freshStationFile();
        mainWarm.push_back(timed([&] { showMainWindow(home.folders); }));
    }
    std::printf("medians of %d rounds\n", rounds);
    print("program start (launch to exit)", {median(blankStart), median(labelStart), median(mainStart),
                                             median(normalisedStart), median(wholeStart)});
    print("window in a warm process", {median(blankWarm), median(labelWarm), median(mainWarm)});
    return 0;
}
