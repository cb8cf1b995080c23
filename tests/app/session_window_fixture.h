#pragma once

#include "main_window_fixture.h"

#include <QAction>
#include <QPushButton>

namespace corvalen::testing {

// A net on the fifth of March 2024, with the File menu's session commands.
class SessionWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    SessionWindowTest() : MainWindowFixture(QDate(2024, 3, 5)) {}

    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("W1AW", "HIRAM", "", "NEWINGTON CT"),
                                   testing::member("K1ABC", "BOB", "", "ROCKPORT, ME"),
                                   testing::member("N2XYZ", "ANN", "WED", "ALBANY NY"),
                                   testing::member("W4NC", "NED", "", "RALEIGH NC"),
                                   testing::member("K5ABD", "ABE", "", "TYLER TX")});
        afterFirstRun(true); // today's net control is not checked in by itself
        open().show();
    }
    void restartShown() { restart().show(); }

    void menu(const char* name) { child<QAction>(name)->trigger(); }
    void checkIn(std::initializer_list<const char*> calls) {
        for (const char* c : calls)
            enter(QLatin1String(c));
    }
    QString todaysFile() const { return home.folders.sessionsFolder + QStringLiteral("240305.txt"); }
    QString status() const { return child<QLabel>("lblStatus")->text(); }
    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int storedTotal(const settings::IntegerSetting& s) const { return settings::read(*settings, s); }
};

} // namespace corvalen::testing
