// The call box's typing aids in the real main window: the list of known calls as the operator
// types, and Ctrl+Z taking back the check-ins of this position.
#include "main_window_fixture.h"
#include "session/ui/status_line.h"

#include <gmock/gmock.h>
#include <QApplication>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

class TypingAidsWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026"),
                                   testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "11/02/2026"),
                                   testing::member("KB7MHL", "MEL", "", "BEND OR", "11/03/2026"),
                                   testing::member("K7MHL", "HAL", "", "SALEM OR", "11/04/2026")});
        afterFirstRun(true);
        open(QSize(1280, 1024));
        window->resize(1200, 740);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box()->setFocus();
    }

    QLineEdit* box() const { return child<QLineEdit>("TxtChkin"); }
    QListWidget* typeAhead() const { return child<QListWidget>("lstTypeAhead"); }
    QString status() const { return child<QLabel>("lblStatus")->text(); }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < typeAhead()->count(); ++i)
            out.append(typeAhead()->item(i)->text());
        return out;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    QByteArray dateOnDisk(int slot) const {
        return testing::recordOnDisk(home.folders.stationFile(), slot).mid(62).trimmed();
    }
};

TEST_F(TypingAidsWindowTest, TypingListsKnownCallsAndTheKeysMoveThroughThemToACheckIn) {
    EXPECT_FALSE(typeAhead()->isVisible());
    QTest::keyClicks(box(), QStringLiteral("mhl"));
    ASSERT_TRUE(typeAhead()->isVisible());
    EXPECT_THAT(listed(), ElementsAre(QStringLiteral("K7MHL"), QStringLiteral("KB7MHL")));
    EXPECT_EQ(QApplication::focusWidget(), box()); // the operator goes on typing
    EXPECT_EQ(box()->text(), QStringLiteral("mhl"));
    // The status line the operator reads stays in sight.
    const QWidget* statusLine = child<QWidget>("lblStatus");
    const QRect statusOnSurface(statusLine->mapTo(typeAhead()->parentWidget(), QPoint(0, 0)),
                                statusLine->size());
    EXPECT_FALSE(typeAhead()->geometry().intersects(statusOnSurface));
    EXPECT_FALSE(typeAhead()->geometry().intersects(child<QWidget>("Fra1")->geometry()));
    ASSERT_TRUE(
        window->grab().save(testing::testOutputFolder() + QStringLiteral("/main_window_type_ahead.png")));

    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), typeAhead());
    press(Qt::Key_Up); // from the first row, back to the box
    EXPECT_EQ(QApplication::focusWidget(), box());
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), typeAhead());
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), box());

    press(Qt::Key_Down);
    press(Qt::Key_Backspace); // a correction goes on in the box
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(box()->text(), QStringLiteral("mh"));

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up); // from the second row to the first, still in the list
    EXPECT_EQ(QApplication::focusWidget(), typeAhead());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" KB7MHL MEL   BEND OR")));
    EXPECT_EQ(dateOnDisk(3), QByteArray("12/12/2026"));
    EXPECT_FALSE(typeAhead()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_TRUE(box()->text().isEmpty());

    QTest::keyClicks(box(), QStringLiteral("zz"));
    EXPECT_FALSE(typeAhead()->isVisible()); // nothing holds it
}

TEST_F(TypingAidsWindowTest, EnterInTheBoxChecksInExactlyWhatWasTyped) {
    // K1ABC is listed first, but K1AB is what the operator heard.
    QTest::keyClicks(box(), QStringLiteral("K1AB"));
    ASSERT_THAT(listed(), ElementsAre(QStringLiteral("K1ABC")));
    press(Qt::Key_Return);
    EXPECT_TRUE(lines("lst1").isEmpty());
    EXPECT_EQ(status(), QStringLiteral("\r\nK1AB NOT FOUND"));
    EXPECT_FALSE(typeAhead()->isVisible());
}

TEST_F(TypingAidsWindowTest, CtrlZTakesBackTheLastCheckInsInTurnAndRestoresTheirDates) {
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("\r\nNOTHING TO TAKE BACK"));

    for (const char* call : {"W1AW", "K1ABC", "KB7MHL", "K7MHL"}) {
        QTest::keyClicks(box(), QLatin1String(call));
        press(Qt::Key_Return);
    }
    ASSERT_EQ(lines("lst1").size(), 4);
    EXPECT_EQ(dateOnDisk(4), QByteArray("12/12/2026"));

    // Each press with the focus in the call box, whose own undo would otherwise take the key.
    const struct {
        const char* call;
        int slot;
        const char* previousDate;
    } takenBack[] = {{"K7MHL", 4, "11/04/2026"}, {"KB7MHL", 3, "11/03/2026"}, {"K1ABC", 2, "11/02/2026"}};
    for (const auto& t : takenBack) {
        SCOPED_TRACE(t.call);
        ASSERT_EQ(QApplication::focusWidget(), box());
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(status(), QStringLiteral("\r\n%1 TAKEN BACK").arg(QLatin1String(t.call)));
        EXPECT_EQ(dateOnDisk(t.slot), QByteArray(t.previousDate));
    }
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W1AW HIRAM   NEWINGTON CT")));
    EXPECT_EQ(dateOnDisk(1), QByteArray("12/12/2026"));
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("1"));

    // A station taken back may check in again.
    QTest::keyClicks(box(), QStringLiteral("K7MHL"));
    press(Qt::Key_Return);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W1AW HIRAM   NEWINGTON CT"),
                                           QStringLiteral(" K7MHL HAL   SALEM OR")));
}

} // namespace
} // namespace corvalen
