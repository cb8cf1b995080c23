#pragma once

// The member panel and the Edit menu on the main window, with the station file checked on disk.
#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace corvalen::testing {

class StationEntryWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(), stationsOnFile());
        afterFirstRun(false); // automatic insertion on
        setNetControlToday(QStringLiteral("ANN"), QStringLiteral("N2XYZ"));
        open();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    virtual QList<stations::StationRecord> stationsOnFile() const {
        return {member("N2XYZ", "ANN", "TUE", "ALBANY NY", "11/03/2026"),
                member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026"),
                member("K1ABC", "BOB", "", "SUN CITY AZ", "11/02/2026"),
                member("W4NC", "NED", "", "RALEIGH NC", "11/05/2026")};
    }

    QString status() const { return child<QLabel>("lblStatus")->text(); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    QWidget* panel() const { return child<QWidget>("fraAdd"); }
    // The member panel is made when a command first opens it.
    bool panelShown() const { return panel() && panel()->isVisible(); }
    QByteArray record(int n) const { return testing::recordOnDisk(home.folders.stationFile(), n); }
    qint64 fileSize() const { return QFileInfo(home.folders.stationFile()).size(); }
    void save() { QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton); }
    // Keys as the operator types them, into the box that has the focus.
    void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void enterKey() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    void makePicture(const char* call) const {
        QFile f(home.folders.pictureOf(QLatin1String(call)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The stations on the net's lines, by call; the list shows as many lines.
    QStringList lineCalls() const {
        QStringList calls;
        for (const session::CheckInLine& l : window->net().lines())
            calls.append(l.call);
        EXPECT_EQ(calls.size(), lines("lst1").size());
        return calls;
    }
};

} // namespace corvalen::testing
