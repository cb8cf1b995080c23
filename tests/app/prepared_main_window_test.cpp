// The main window made ahead while the splash waits: none of what the operator would notice (a
// question, a changed file, a check-in, a lock key) happens before the hand-over loads it.
#include "app/panels/backing_store_warmer.h"
#include "app/panels/one_paint.h"
#include "app/prepared_main_window.h"
#include "main_window_fixture.h"
#include "session/session_journal.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QBackingStore>
#include <QLabel>

namespace corvalen {
namespace {

using app::PreparedMainWindow;
using Step = PreparedMainWindow::Step;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PreparedMainWindowTest : public ::testing::Test, public testing::MainWindowFixture {
protected:
    // A morning whose load would change things: today's net control is checked in by itself, its
    // date is in the short form the load rewrites, and a net was left unfinished.
    void SetUp() override {
        afterFirstRun(false);
        setNetControlToday(QStringLiteral("NORA"), QStringLiteral("W7NCS"));
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "1/5/2026"),
                                   testing::member("W7NCS", "NORA", "", "", "1/5/2026")});
        session::SessionJournal journal(home.folders.sessionJournal());
        session::SessionState s;
        s.lines = {session::lineFromText(QStringLiteral(" K1ABC BOB   ROCKPORT ME"), 1)};
        ASSERT_TRUE(journal.record({session::SessionChange::Kind::Replaced, 0, 0, {}, s}, s).ok());
    }

    PreparedMainWindow prepare(std::function<bool()> stillWaiting) {
        return PreparedMainWindow(
            [this] {
                ++made;
                return makeWindow();
            },
            std::move(stillWaiting));
    }

    int made = 0;
};

TEST_F(PreparedMainWindowTest, TheWaitChangesNothingAndTheLoadAtTheHandOverAsksFirst) {
    const QByteArray stations = bytesOf(home.folders.stationFile());
    const QByteArray journal = bytesOf(home.folders.sessionJournal());
    PreparedMainWindow prepared = prepare([] { return true; });
    prepared.start();
    ASSERT_TRUE(testing::waitUntil([&] { return prepared.nextStep() == Step::Done; }));

    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(bytesOf(home.folders.stationFile()), stations);
    EXPECT_EQ(bytesOf(home.folders.sessionJournal()), journal);
    EXPECT_EQ(keyboard.toggles, 0);
    window = prepared.take();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->net().lineCount(), 0);
    EXPECT_EQ(made, 1);

    prompts.answers = {platform::Answer::Yes};
    window->load();
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.front().title, QStringLiteral("SESSION NOT ENDED"));
    EXPECT_EQ(lines("lst1"),
              (QStringList{QStringLiteral(" K1ABC BOB   ROCKPORT ME"), QStringLiteral(" W7NCS NORA   ")}));
    EXPECT_NE(bytesOf(home.folders.stationFile()), stations);
}

// The operator's fonts and colours are the ones made ready, and what the load says about them is
// still said when it runs.
TEST_F(PreparedMainWindowTest, TheStoredAppearanceIsPaintedAheadAndItsNoticeComesWithTheLoad) {
    storeText(settings::kScreenFont, "DejaVu Serif");
    storeText(settings::kScreenTextColour, "red");
    PreparedMainWindow prepared = prepare([] { return true; });
    prepared.start();
    ASSERT_TRUE(testing::waitUntil([&] { return prepared.nextStep() == Step::Done; }));
    window = prepared.take();
    EXPECT_EQ(child<QWidget>("lst1")->font().family(), QStringLiteral("DejaVu Serif"));

    window->load();
    EXPECT_THAT(child<QLabel>("lblStatus")->text().toStdString(),
                ::testing::HasSubstr("COLOUR SETTING NOT A COLOUR: Screen FGcolor"));
}

// However many turns of the event loop the wait leaves room for, the hand-over gets one window,
// built once; the paint ahead takes a band a turn, so a key waits for one band, not the window.
TEST_F(PreparedMainWindowTest, TheStepsStopWhenTheWaitEnds) {
    const struct {
        int stepsBeforeTheKey;
        Step next;
    } cases[] = {{0, Step::Build}, {1, Step::LayOut}, {2, Step::Paint}, {3, Step::Paint}, {100, Step::Done}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsBeforeTheKey);
        made = 0;
        int asked = 0;
        PreparedMainWindow prepared = prepare([&] { return asked++ < c.stepsBeforeTheKey; });
        int ready = 0; // told once, when the steps are done or have stopped
        prepared.start([&ready] { ++ready; });
        ASSERT_TRUE(testing::waitUntil([&] { return asked > c.stepsBeforeTheKey || c.next == Step::Done; }));
        ASSERT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(prepared.nextStep(), c.next);
        EXPECT_EQ(ready, 1);
        prepared.start([&ready] { ++ready; }); // started already: nothing more
        ASSERT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(ready, 1);
        const std::unique_ptr<app::MainWindow> taken = prepared.take();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(prepared.nextStep(), Step::Done);
    }
}

// The window is activated after its first paint, and at every switch between windows; a list
// whose colours are the same either way is not painted again for it.
TEST_F(PreparedMainWindowTest, ActivationRepaintsOnlyListsThatLookDifferentInactive) {
    struct Case {
        const char* palette;
        bool differsInactive;
        bool repainted;
    } cases[] = {{"alike", false, false}, {"inactive selection grey", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        window = makeWindow();
        window->load();
        auto* list = child<QAbstractItemView>("lst1");
        if (c.differsInactive) {
            QPalette p = list->palette();
            p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
            list->setPalette(p);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(testing::waitUntilIdle());
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } count;
        list->viewport()->installEventFilter(&count);
        for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
            QEvent change(type);
            QCoreApplication::sendEvent(window.get(), &change);
        }
        ASSERT_TRUE(testing::waitUntilIdle());
        EXPECT_EQ(count.paints > 0, c.repainted);
        list->viewport()->removeEventFilter(&count);
        window.reset();
    }
}

// The backing store is made ahead, at the window's size, and the first paint into it is what it
// would have been: the same picture as a window shown without it.
TEST(BackingStoreWarmer, TheFirstPaintIsTheSameAsWithoutIt) {
    const auto make = [] {
        auto window = std::make_unique<QWidget>();
        window->resize(320, 200);
        auto* label = new QLabel(QStringLiteral("K7ABE NORA CHECKED IN"), window.get());
        label->move(20, 40);
        QPalette p = window->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::yellow);
        window->setPalette(p);
        window->winId(); // its native window made, as the main window's is while the splash waits
        return window;
    };
    const auto warmed = make();
    {
        app::BackingStoreWarmer warmer(*warmed);
        warmer.finish();
        // The image the first paint goes into is there, at the window's size, before the window shows.
        QPaintDevice* made = warmed->backingStore()->paintDevice();
        ASSERT_TRUE(made && made->devType() == QInternal::Image);
        EXPECT_EQ(static_cast<QImage*>(made)->size(), warmed->size());
    }
    app::showInOnePaint(*warmed);
    const auto plain = make();
    app::showInOnePaint(*plain);
    ASSERT_TRUE(testing::waitUntil([&] { return warmed->isVisible() && plain->isVisible(); }));
    QCoreApplication::processEvents();

    QPaintDevice* device = warmed->backingStore()->paintDevice();
    ASSERT_TRUE(device && device->devType() == QInternal::Image);
    const QImage seen = static_cast<QImage*>(device)->copy(QRect(QPoint(0, 0), warmed->size()));
    const QImage expected = plain->grab().toImage().convertToFormat(seen.format());
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(seen.pixelColor(5, 5), QColor(0, 0, 128));
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace corvalen
