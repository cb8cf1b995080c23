// The main window made ahead while the splash waits: none of what the operator would notice (a
// question, a changed file, a check-in, a lock key) happens before the hand-over loads it; and the
// backing-store warmer that fills in its image meanwhile.
#include "app/panels/backing_store_warmer.h"
#include "app/panels/one_paint.h"
#include "app/prepared_main_window.h"
#include "main_window_fixture.h"
#include "session/session_journal.h"
#include "support/virtual_display.h"
#include "support/wait.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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
    } cases[] = {{0, Step::Build}, {1, Step::LayOut}, {2, Step::Warm},
                 {3, Step::Paint}, {4, Step::Paint},  {100, Step::Done}};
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

// The backing-store warmer where it acts: a window of the X platform paints into a shared-memory
// image whose pages the kernel gives at their first touch. (On the offscreen platform the window
// paints into an ordinary heap image, where pages already touched by earlier tests would look
// warmed without the warmer.) The window tests run offscreen, so the test starts this program again
// on a virtual X display of its own with only the X case.

bool kernelPopulatesOnAdvice() {
#ifdef MADV_POPULATE_WRITE
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool known = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, page);
    return known;
#else
    return false; // headers without the advice: the warmer is built to do nothing
#endif
}

struct Pages {
    int resident = -1; // -1: the kernel would not say
    int all = 0;
};

// How many of the pages under `image`'s pixels the kernel has given.
Pages pagesOf(const QImage& image) {
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr from = quintptr(image.constBits()) & ~(page - 1);
    const quintptr to =
        (quintptr(image.constBits()) + quintptr(image.sizeInBytes()) + page - 1) & ~(page - 1);
    std::vector<unsigned char> in((to - from) / page);
    Pages pages;
    pages.all = int(in.size());
    if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) == 0)
        pages.resident = int(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
    return pages;
}

QImage* imageOf(QWidget& window) {
    QPaintDevice* device = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    return dynamic_cast<QImage*>(device);
}

// A window of the main window's kind, its native window made as the main window's is while the
// splash waits.
std::unique_ptr<QWidget> makeNativeWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    auto* label = new QLabel(QStringLiteral("K7ABE NORA CHECKED IN"), window.get());
    label->move(20, 40);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::yellow);
    window->setPalette(p);
    window->winId();
    return window;
}

TEST(BackingStoreWarmerOnX, TheImageIsFilledInAheadAndTheFirstPaintIsAsWithoutIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "run on an X display by BackingStoreWarmer.FillsInTheImageOfAWindowOnX";
    if (!kernelPopulatesOnAdvice())
        GTEST_SKIP()
            << "this kernel has no MADV_POPULATE_WRITE: the warmer leaves the pages to the first paint";

    // Without the warmer, the image the first paint goes into has yet to get its pages.
    const auto plain = makeNativeWindow();
    QBackingStore* store = plain->backingStore();
    ASSERT_NE(store, nullptr);
    store->resize(plain->size());
    store->beginPaint(QRegion(plain->rect()));
    QImage* untouched = imageOf(*plain);
    ASSERT_NE(untouched, nullptr);
    const Pages before = pagesOf(*untouched);
    store->endPaint();
    ASSERT_GE(before.resident, 0) << "mincore refused";
    EXPECT_LT(before.resident, before.all / 10);

    const auto warmed = makeNativeWindow();
    {
        app::BackingStoreWarmer warmer(*warmed);
        warmer.finish();
        QImage* made = imageOf(*warmed);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->size(), warmed->size());
        const Pages after = pagesOf(*made);
        EXPECT_EQ(after.resident, after.all);
    }

    app::showInOnePaint(*warmed);
    app::showInOnePaint(*plain);
    const auto painted = [](QWidget& w) {
        const QImage* image = imageOf(w);
        return image && image->pixelColor(5, 5) == QColor(0, 0, 128);
    };
    ASSERT_TRUE(testing::waitUntil([&] { return painted(*warmed) && painted(*plain); }));
    const QImage seen = imageOf(*warmed)->copy(warmed->rect());
    EXPECT_EQ(seen, imageOf(*plain)->copy(plain->rect()));
}

TEST(BackingStoreWarmer, FillsInTheImageOfAWindowOnX) {
    testing::VirtualDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << display.error().toStdString();
    QProcess onX;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    // What the X platform plugin keeps until the program's end is no leak of this test's.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    onX.setProcessEnvironment(env);
    onX.setProcessChannelMode(QProcess::MergedChannels);
    onX.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=BackingStoreWarmerOnX.*")});
    ASSERT_TRUE(testing::waitForExit(onX));
    const std::string output = onX.readAll().toStdString();
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << output;
    EXPECT_EQ(onX.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

} // namespace
} // namespace corvalen
