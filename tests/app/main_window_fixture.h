#pragma once

#include "app/main_window.h"
#include "appearance/appearance_dialogs.h"
#include "platform/clock.h"
#include "platform/curl_transfers.h"
#include "platform/prompts.h"
#include "platform/recording_printer.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "settings/catalogue.h"
#include "settings/passwords.h"
#include "support/model_rules.h"
#include "support/station_files.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace corvalen::testing {

// A main window over its own home folder, an INI settings store, passwords in a secret store in
// memory, a clock standing at `today`, recorded sounds and scripted message boxes.
class MainWindowFixture {
public:
    explicit MainWindowFixture(QDate today = QDate(2026, 12, 12)) : clock(today) {
        QDir().mkpath(QFileInfo(home.folders.configFile).path());
        settings = std::make_unique<platform::IniSettingsStore>(home.folders.configFile);
        passwords = std::make_unique<settings::Passwords>(secretStore, *settings);
    }

    // A main window over this fixture's services, built but not loaded. Its check-in list's model
    // (lst1's) is checked against the rules of Qt's views through whatever the test does.
    std::unique_ptr<app::MainWindow> makeWindow(QSize screen = QSize(1280, 1024)) {
        auto made = std::make_unique<app::MainWindow>(app::MainWindowServices{
            home.folders, *settings, *passwords, clock, sound, prompts, keyboard, screen, QString(),
            transfers, serverBaseUrl, printers, shell, appearanceDialogs, printSetupDialogs, QRect()});
        checkModelRules(*made->findChild<QAbstractItemView*>(QStringLiteral("lst1"))->model());
        return made;
    }

    app::MainWindow& open(QSize screen = QSize(1280, 1024)) {
        window = makeWindow(screen);
        readPasswords();
        window->load();
        return *window;
    }

    // As the start does before the main window loads: the broker's password is read where the net
    // is shared from the start, so the load joins at once. The others are fetched where needed.
    void readPasswords() {
        if (!app::sharesFromStart(*settings, {}))
            return;
        bool read = false;
        passwords->fetch({::corvalen::settings::kSharePassword}, passwords.get(), [&] { read = true; });
        ASSERT_TRUE(waitUntil([&] { return read; }));
    }

    // Closes the window as the operator would, then starts the program again on the same store.
    app::MainWindow& restart() {
        window->close();
        window.reset();
        passwords.reset();
        settings = std::make_unique<platform::IniSettingsStore>(home.folders.configFile);
        passwords = std::make_unique<settings::Passwords>(secretStore, *settings);
        return open();
    }

    void setNetControlToday(const QString& name, const QString& call) {
        namespace catalogue = ::corvalen::settings;
        const QString day = catalogue::rosterKeyOf(clock.today());
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kRosterNames, day, name));
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kRosterCalls, day, call));
    }

    // Stores a setting's text as a hand-edited file could hold it, valid for its type or not.
    template <typename Declaration> void storeText(const Declaration& setting, const char* text) {
        ASSERT_TRUE(
            settings->save(QLatin1String(setting.section), QLatin1String(setting.key), QLatin1String(text)));
    }

    // The state after a first run: from now on the options are read from the store.
    void afterFirstRun(bool autoInsertDisabled) {
        namespace catalogue = ::corvalen::settings;
        ASSERT_TRUE(app::markFirstRunOver(*settings));
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kDisableAutoInsert, autoInsertDisabled));
    }

    template <typename W> W* child(const char* name) const {
        return window->findChild<W*>(QLatin1String(name));
    }

    void enter(const QString& text) {
        auto* box = child<QLineEdit>("TxtChkin");
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The lines a list shows, whatever view it is (lst1 is a view of the check-in list model).
    QStringList lines(const char* list) const {
        QStringList out;
        auto* l = child<QAbstractItemView>(list);
        for (int i = 0; i < l->model()->rowCount(); ++i)
            out.append(l->model()->index(i, 0).data().toString());
        return out;
    }

    void clickItem(const char* list, int row, Qt::MouseButton button = Qt::LeftButton) {
        auto* l = child<QAbstractItemView>(list);
        const QRect r = l->visualRect(l->model()->index(row, 0));
        QTest::mouseClick(l->viewport(), button, {}, r.center());
    }

    TempHome home;
    std::unique_ptr<platform::IniSettingsStore> settings;
    platform::MemorySecretStore secretStore;
    std::unique_ptr<settings::Passwords> passwords;
    platform::FixedClock clock;
    platform::RecordingSoundPlayer sound;
    platform::ScriptedPrompts prompts;
    platform::MemoryKeyboardLocks keyboard;
    platform::CurlTransfers transfers;
    platform::RecordingPrinters printers;
    platform::RecordingShell shell;
    appearance::ScriptedAppearanceDialogs appearanceDialogs;
    platform::ScriptedPrintSetupDialogs printSetupDialogs;
    // The distribution server: a folder of this home, reached through file URLs.
    QString serverFolder = home.dir.path() + QStringLiteral("/server/");
    QUrl serverBaseUrl = QUrl::fromLocalFile(serverFolder);
    std::unique_ptr<app::MainWindow> window;
};

} // namespace corvalen::testing
