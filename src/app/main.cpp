#include "main_window.h"
#include "platform/qt_prompts.h"
#include "platform/qt_sound_player.h"
#include "platform/x11_keyboard_locks.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qtx"));

    using namespace corvalen;
    const platform::Folders folders = platform::Folders::fromEnvironment(
        QProcessEnvironment::systemEnvironment(),
        QCoreApplication::applicationDirPath() + QStringLiteral("/sounds"));
    QDir().mkpath(QFileInfo(folders.configFile).path());

    platform::IniSettingsStore settings(folders.configFile);
    platform::SystemClock clock;
    platform::QtSoundPlayer sound;
    platform::X11KeyboardLocks keyboard;
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1280, 1024);

    platform::QtPrompts prompts(nullptr);
    app::MainWindow window({folders, settings, clock, sound, prompts, keyboard, screen, QString()});
    prompts.setOwner(&window);
    if (!settings.loadError().isEmpty()) {
        // The store refuses every change while its file cannot be read, so nothing in it is lost;
        // the operator should know why options and the roster are missing.
        prompts.ask({QStringLiteral("SETTINGS NOT READ"),
                     settings.loadError() +
                         QStringLiteral("\r\nQTX STARTS WITHOUT THEM AND LEAVES THE FILE AS IT IS."),
                     platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
    }
    window.load();
    window.show();
    return app.exec();
}
