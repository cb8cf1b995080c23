#include "appearance/ui/qt_appearance_dialogs.h"
#include "command_line.h"
#include "guarded_application.h"
#include "history_command.h"
#include "keyboard_hand_over.h"
#include "main_window.h"
#include "panels/one_paint.h"
#include "panels/style_frames.h"
#include "platform/event_log.h"
#include "platform/lazy_printers.h"
#include "platform/lazy_secret_store.h"
#include "platform/lazy_sound_player.h"
#include "platform/lazy_transfers.h"
#include "platform/print_system.h"
#include "platform/qt_prompts.h"
#include "platform/x11_keyboard_locks.h"
#include "prepared_main_window.h"
#include "program_values.h"
#include "reminders/christmas.h"
#include "reminders/reminder_sounds.h"
#include "reminders/ui/christmas_window.h"
#include "server_location.h"
#include "settings/catalogue.h"
#include "settings/passwords.h"
#include "share_password_dialog.h"
#include "startup/program_folders.h"
#include "startup/ui/splash_window.h"
#include "startup_run.h"
#include "workspace/share_setup.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int printAndExit(std::FILE* stream, const QString& text, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

bool runsWithoutWindow(const corvalen::app::CommandLine& line) {
    using Action = corvalen::app::CommandLine::Action;
    return line.action == Action::ImportSessions || line.action == Action::Export;
}

// The history's import and export: the folders and settings of a normal start, no window system.
int runHistoryCommand(const corvalen::app::CommandLine& line) {
    using namespace corvalen;
    const QString data = app::dataFolder(QCoreApplication::applicationDirPath());
    const platform::Folders folders = platform::Folders::fromEnvironment(
        QProcessEnvironment::systemEnvironment(), data + QStringLiteral("/sounds"));
    const platform::IniSettingsStore settings(folders.configFile);
    return app::runHistoryCommand(line, folders, settings, stdout, stderr);
}

} // namespace

int main(int argc, char** argv) {
    using namespace corvalen;
    // --help and --version are answered before the window system is opened, so they work on a
    // machine without a display.
    if (const app::CommandLine early = app::readCommandLine(argumentsOf(argc, argv));
        early.action == app::CommandLine::Action::PrintAndExit)
        return printAndExit(stdout, early.text, 0);
    else if (runsWithoutWindow(early)) {
        QCoreApplication core(argc, argv);
        return runHistoryCommand(early);
    }

    app::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qtx"));
    QApplication::setApplicationVersion(QLatin1String(app::kProgramVersion));
    // Read again without the window system's own options (-platform, -style), which it has taken.
    const app::CommandLine commandLine = app::readCommandLine(QCoreApplication::arguments());
    if (commandLine.action == app::CommandLine::Action::Refuse)
        return printAndExit(stderr, commandLine.text, 2);
    if (runsWithoutWindow(commandLine)) // with the window system's options on the line
        return runHistoryCommand(commandLine);
    // Without it every image-format plugin is loaded when the main window's menu bar is made.
    app::drawStylePicturesWithoutPlugins(app);

    const QString data = app::dataFolder(QCoreApplication::applicationDirPath());
    const platform::Folders folders = platform::Folders::fromEnvironment(
        QProcessEnvironment::systemEnvironment(), data + QStringLiteral("/sounds"));
    QDir().mkpath(QFileInfo(folders.configFile).path());
    const platform::Result foldersMade = app::createProgramFolders(folders);

    platform::IniSettingsStore settings(folders.configFile);
    const app::ServerAddress server = app::serverBaseUrl(
        settings, commandLine.serverOverride, app::sampleDistributionFolder(data), QDir::currentPath());
    if (!commandLine.serverOverride.isEmpty() && !server.ok())
        return printAndExit(stderr, server.error() + QLatin1Char('\n'), 2);
    // Every server path is relative to this; empty when the stored "BaseURL" is not an address,
    // and then every download fails as if the server could not be reached.
    const QUrl serverBaseUrl = server.value_or(QUrl());
    platform::SystemClock clock;
    // From here on, what goes wrong where nobody sees it is kept in a file the operator can send.
    const platform::EventLog log(platform::eventLogFile(folders.dataFolder), clock);
    const QString programFolder = QCoreApplication::applicationDirPath();
    // A module beside the program in the build, else where the installation puts it.
    const auto moduleFiles = [&programFolder](const char* name, const char* installedFromProgram) {
        return QStringList{programFolder + QLatin1Char('/') + QLatin1String(name),
                           programFolder + QLatin1Char('/') + QLatin1String(installedFromProgram)};
    };
    platform::LazySoundPlayer sound(moduleFiles("libcorvalen_sound.so", CORVALEN_SOUND_MODULE_FROM_PROGRAM));
    platform::X11KeyboardLocks keyboard;
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1280, 1024);
    const QRect screenAvailable =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();

    platform::QtPrompts prompts(nullptr, &keyboard);
    appearance::QtAppearanceDialogs appearanceDialogs(nullptr);
    // A server that is a folder (the sample distribution) is read without the network libraries.
    platform::LazyTransfers transfers(
        moduleFiles("libcorvalen_transfers.so", CORVALEN_TRANSFERS_MODULE_FROM_PROGRAM));
    // The print system is loaded when there is one to count printers on, or something to print.
    platform::PrintModule printModule(
        moduleFiles("libcorvalen_print.so", CORVALEN_PRINT_MODULE_FROM_PROGRAM));
    const platform::PrintSystemPlaces printSystem = platform::PrintSystemPlaces::ofThisComputer(
        QProcessEnvironment::systemEnvironment(), QDir::homePath());
    platform::LazyPrinters printers(printModule,
                                    [printSystem] { return platform::printSystemReachable(printSystem); });
    platform::LazyPrintSetupDialogs printSetupDialogs(printModule);
    platform::DesktopShell shell;
    // The passwords: in the desktop's secret store (its module loaded with the first one read or
    // kept), else in the settings file. What older versions kept in the file moves into the store.
    platform::LazySecretStore secretStore(
        moduleFiles("libcorvalen_keychain.so", CORVALEN_KEYCHAIN_MODULE_FROM_PROGRAM), QStringLiteral("Qtx"));
    settings::Passwords passwords(secretStore, settings);
    if (const platform::Result taken = app::takePasswordOutOfBrokerUrl(settings); !taken)
        qCWarning(lcShare).noquote() << "the broker's password stays in the stored address:" << taken.error();
    passwords.moveIntoSecretStore();
    app::ShareOverride shareRun{commandLine.shareOverride, commandLine.positionOverride, std::nullopt};
    // --share naming a user whose password is not kept: asked for once the updates are done.
    const auto askPasswords = [&](std::function<void()> done) {
        app::askSharePasswordIfNotKept(settings, passwords.value(settings::kSharePassword), shareRun,
                                       std::move(done));
    };
    std::vector<settings::SecretSetting> sharePasswords;
    if (app::sharesFromStart(settings, shareRun))
        sharePasswords.push_back(settings::kSharePassword);
    if (!foldersMade) {
        // Without them the station database and the pictures have no place; the operator can
        // make room or fix the rights, and the net still starts with what is there.
        prompts.ask({QStringLiteral("PROGRAM FOLDERS"), foldersMade.error(), platform::Buttons::Ok,
                     platform::Answer::Ok, platform::Icon::Exclamation});
    }
    if (!settings.loadError().isEmpty()) {
        // The store refuses every change while its file cannot be read, so nothing in it is lost;
        // the operator should know why options and the roster are missing.
        prompts.ask({QStringLiteral("SETTINGS NOT READ"),
                     settings.loadError() +
                         QStringLiteral("\r\nQTX STARTS WITHOUT THEM AND LEAVES THE FILE AS IT IS."),
                     platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
    }
    if (!server.ok()) {
        // A mistyped address of the net's own server is not replaced by the sample distribution:
        // the operator corrects it, and until then nothing is downloaded.
        prompts.ask(
            {QStringLiteral("SERVER ADDRESS"),
             server.error() + QStringLiteral("\r\nCORRECT \"%1\" IN SECTION \"%2\" OF THE SETTINGS FILE.")
                                  .arg(QLatin1String(settings::kServerBaseUrl.key),
                                       QLatin1String(settings::kServerBaseUrl.section)),
             platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
    }
    if (const platform::Result installed = reminders::installReminderSounds(folders); !installed) {
        // Without them the reminders are silent; the operator can free the folder.
        prompts.ask({QStringLiteral("SOUNDS NOT INSTALLED"), installed.error(), platform::Buttons::Ok,
                     platform::Answer::Ok, platform::Icon::Exclamation});
    }

    // The splash's load runs before the splash is first drawn: the first-run questions, the
    // updates behind their progress window, the roster and the saying. What only that needs is
    // released once it is done, while the splash waits; the splash is made when there is something
    // to show on it, and released when the main window takes over.
    auto startupRun = std::make_unique<app::StartupRun>(
        app::StartupRunServices{settings, prompts, keyboard, clock, folders, transfers, serverBaseUrl, screen,
                                passwords, sharePasswords, askPasswords});
    std::unique_ptr<app::SplashWindow> splash;
    std::unique_ptr<app::MainWindow> window;
    app::StartupOutcome outcome;
    // The main window, built while the splash waits; only what the operator cannot see is done then.
    std::unique_ptr<app::PreparedMainWindow> prepared;
    // The keys typed on the splash, on their way to the call box.
    app::KeyboardHandOver typedOnSplash;
    // The hand-over from the splash: the main window loads (a question of the load comes without
    // the splash beside it) and shows; the splash goes once the main window has the keyboard.
    // Queued, so the splash is not destroyed inside its own signal.
    const auto handOver = [&] {
        // The program must not take the splash stepping aside for its last window closing.
        QApplication::setQuitOnLastWindowClosed(false);
        // The splash steps aside for the Christmas window. A song number that could not be
        // stored only means the same song plays again at the next start, which is not worth a
        // message at Christmas.
        if (reminders::planChristmas(clock.today(), QString(), QString()).due)
            splash->hide();
        (void)reminders::showChristmasWindowIfDue(
            {settings, sound, folders.dataFolder, clock.today(), screen});
        window = prepared->take();
        prepared.reset();
        window->setShareOverride(shareRun);
        prompts.setOwner(window.get());
        appearanceDialogs.setOwner(window.get());
        printSetupDialogs.setParent(window.get());
        // From here a failure nobody foresaw goes to the error routine, which offers the session
        // to the report and to a file before the program ends.
        app.setFailureHandler([&window](const QString& failure) {
            if (window)
                window->runErrorRoutine(failure);
        });
        const auto loaded = [&window, &splash] {
            const app::SplashStepsAside aside(splash.get());
            return window->loadAnsweringFailures();
        };
        if (!loaded()) {
            splash.reset();
            QApplication::setQuitOnLastWindowClosed(true);
            QCoreApplication::exit(1);
            return;
        }
        // A window manager fits the window, frame and all, into the screen's available area.
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        app::showInOnePaint(*window);
        // The operator types calls at once, also where no window manager hands the new window
        // the keyboard (a question during the load may have had it).
        window->activateWindow();
        // What was typed on the splash first, then what it is still sent until the main window has
        // the keyboard.
        typedOnSplash.deliverTo(window->callBox());
        typedOnSplash.releaseWhenKeyboardMoves(splash.get(), [&splash] { splash.reset(); });
        QApplication::setQuitOnLastWindowClosed(true);
    };
    const std::function<void()> presentSplash = [&] {
        splash = std::make_unique<app::SplashWindow>(screen);
        QObject::connect(splash.get(), &app::SplashWindow::handOver, &app, handOver, Qt::QueuedConnection);
        QObject::connect(splash.get(), &app::SplashWindow::keyForTheCallBox, &typedOnSplash,
                         &app::KeyboardHandOver::keep);
        splash->present(outcome);
        // In one paint, as the main window: its labels' own repaints come before the expose,
        // not after it, so the wait begins without a second paint of the whole splash.
        app::showInOnePaint(*splash);
        // A key ends its wait, also where no window manager gives it the keyboard.
        splash->activateWindow();
        // While the splash waits: the start-up's own objects are released (not from inside the
        // sequence's signal), and the printers are counted for the main window (asking the print
        // system takes a moment, better spent here than before the first window); then the main
        // window is made ready, a step at a time, until a key ends the wait (if not made before).
        QTimer::singleShot(0, &app, [&startupRun, &printers, &prepared] {
            startupRun.reset();
            (void)printers.count();
            if (prepared)
                prepared->start();
        });
    };
    // The splash is presented once the start-up's steps and updates are done; the updates run
    // from the event loop, with their window painting and its SKIP answering meanwhile.
    QObject::connect(&startupRun->sequence(), &app::StartupSequence::finished, &app,
                     [&](const app::StartupOutcome& done) {
                         outcome = done;
                         startupRun->updateWindow().setSkipAction({});
                         if (outcome.updates.installerStarted) {
                             QCoreApplication::exit(0); // the new build's installer replaces this program
                             return;
                         }
                         // No message box for a failed step: each only adds to the splash, and what matters
                         // to the net (the settings file, the roster) is reported again by the main window's
                         // own load.
                         for (const QString& failure : outcome.failures)
                             qCWarning(lcStartup).noquote() << "start-up step failed:" << failure;
                         prepared = std::make_unique<app::PreparedMainWindow>(
                             [&] {
                                 return std::make_unique<app::MainWindow>(app::MainWindowServices{
                                     folders, settings, passwords, clock, sound, prompts, keyboard, screen,
                                     outcome.updates.dbDate, transfers, serverBaseUrl, printers, shell,
                                     appearanceDialogs, printSetupDialogs, screenAvailable});
                             },
                             [&splash] { return !splash || !splash->handOverAsked(); });
                         // Where the update window was the first window the operator saw, the main window is
                         // made ready before the splash, which a key may then end at once; otherwise the
                         // splash is the first window and comes first, the main window made ready while it
                         // waits.
                         if (startupRun->updateWindow().wasDrawn())
                             prepared->start(presentSplash);
                         else
                             presentSplash();
                     });
    // Only the updates' window shows until the start-up is done; it must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    startupRun->sequence().start();
    const int status = app.exec();
    return status;
}
