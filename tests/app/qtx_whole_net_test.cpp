// A whole net through the real program on a real X server (Xvfb), driven the way an operator drives
// it: calls typed into the focused window, clicks on the window's controls, "73" from the keyboard.
// What the net leaves on the disk (the session file and the station file) must equal, byte for
// byte, what this program wrote when the fixtures under tests/fixtures/whole_net/ were taken; only
// today's date is put in where the fixtures hold "<TODAY>".
#include "qtx_on_display.h"
#include "support/station_files.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace corvalen {
namespace {

using testing::member;
using testing::waitUntil;

using testing::kEffectDeadline;
using testing::kExitDeadline;
using testing::kMainWindow;
using testing::kNetControlCall;
using testing::kNetControlName;

// The call box's block caret is 5 pixels wide; its blinking is the only change of a window at rest.
constexpr int kCaretWidthPx = 8;
const QByteArray kToday = "<TODAY>";

QList<stations::StationRecord> members() {
    // Names, birthdays, statuses and towns of every width, blank fields among them; weekday net
    // controls bring their notices. Only K7QXJ has a suffix close to the unknown call K7QXZ.
    return {member(kNetControlCall, kNetControlName, "", "BOISE"),
            member("K7ABE", "ABE", "", "TWIN FALLS"),
            member("N7BKR", "BAKER", "MON", "NAMPA"),
            member("KD7CAT", "CATHERINE ANNE", "", "POCATELLO"),
            member("W7DAN", "DAN", "TUE"),
            member("AA7ED", "ED", "", "MERIDIAN"),
            member("K7FAY", "FAY", "WED", "CALDWELL"),
            member("N7GUS", "GUS", "", "COEUR D'ALENE"),
            member("KB7HAL", "HAL", "THU-ALT", "IDAHO FALLS"),
            member("W7IVY", "IVY", "", "MOSCOW"),
            member("K7JON", "JON", "FRI", "LEWISTON"),
            member("AB7KIM", "KIM", "", "REXBURG"),
            member("N7LEN", "LEN", "SAT"),
            member("W7MAE", "MAE", "", "SANDPOINT"),
            member("K7NED", "NED", "", "BURLEY"),
            member("KC7OLA", "OLA", "", "JEROME"),
            member("W7PAM", "PAM", "", "HAILEY"),
            member("N7RON", "RON", "", "KETCHUM"),
            member("K7SAL", "SAL", "", "BLACKFOOT"),
            member("AE7TED", "TED", "", "RIGBY"),
            member("W7UMA", "UMA", "", "SALMON"),
            member("K7VIC", "VIC", "", "MCCALL"),
            member("K7QXJ", "JOY", "", "WEISER"),
            member("N7WES", "WES", "", "PAYETTE"),
            member("KF7YUL", "YUL", "", "EMMETT"),
            member("W7ZED", "ZED", "", "ARCO")};
}

// A few birthdays, so that field is not always blank.
QList<stations::StationRecord> membersWithBirthdays() {
    QList<stations::StationRecord> all = members();
    const QList<QPair<int, const char*>> birthdays{{1, "01/15"},  {3, "02/29"},  {6, "07/04"}, {9, "09/09"},
                                                   {13, "05/05"}, {17, "08/08"}, {21, "12/31"}};
    for (const auto& [index, birthday] : birthdays)
        all[index].birthday = QLatin1String(birthday);
    return all;
}

// The twenty calls typed, in lower case: the program takes them in capitals either way (it turns
// Caps Lock on at the start).
const char* const kTypedCalls[] = {"k7abe",  "n7bkr", "kd7cat", "w7dan",  "aa7ed",  "k7fay", "n7gus",
                                   "kb7hal", "w7ivy", "k7jon",  "ab7kim", "n7len",  "w7mae", "k7ned",
                                   "kc7ola", "w7pam", "n7ron",  "k7sal",  "ae7ted", "w7uma"};
const char* const kDuplicateCall = "w7ivy";
const char* const kUnknownCall = "k7qxz";

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Today as the program writes it in the session file and in a station's last check-in: the US
// short date, month and day without leading zeros.
QByteArray shortDate(const QDate& d) {
    return QByteArray::number(d.month()) + '/' + QByteArray::number(d.day()) + '/' +
           QByteArray::number(d.year());
}

// A fixture with today's date in place of its placeholder.
QByteArray expectedBytes(const QString& fixture, const QByteArray& placeholder, const QByteArray& today) {
    return readAll(QStringLiteral(WHOLE_NET_FIXTURES) + fixture).replace(placeholder, today);
}

// Screenshots of the window, compared to find where the program drew what it was just asked for.
// The window's layout is the program's business; the test only needs the place of a list item and
// of a label, and takes them from what the window shows.
struct Shot {
    QImage image;
    bool differsAt(int x, int y, const Shot& other) const {
        const QRgb a = image.pixel(x, y);
        const QRgb b = other.image.pixel(x, y);
        return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 60;
    }
    bool darkAt(int x, int y) const { return qGray(image.pixel(x, y)) < 110; }
};

std::vector<QPoint> changedPixels(const Shot& before, const Shot& after, int fromX = 0) {
    std::vector<QPoint> changed;
    if (before.image.size() != after.image.size())
        return changed;
    for (int y = 0; y < after.image.height(); ++y)
        for (int x = fromX; x < after.image.width(); ++x)
            if (after.differsAt(x, y, before))
                changed.emplace_back(x, y);
    return changed;
}

// Splits points into runs along x (or y) with gaps of at least `gap` pixels between runs.
std::vector<std::vector<QPoint>> runs(std::vector<QPoint> points, bool alongX, int gap) {
    std::sort(points.begin(), points.end(),
              [alongX](const QPoint& a, const QPoint& b) { return alongX ? a.x() < b.x() : a.y() < b.y(); });
    std::vector<std::vector<QPoint>> out;
    int last = 0;
    for (const QPoint& p : points) {
        const int at = alongX ? p.x() : p.y();
        if (out.empty() || at - last >= gap)
            out.emplace_back();
        out.back().push_back(p);
        last = at;
    }
    return out;
}

QRect boundsOf(const std::vector<QPoint>& points) {
    QRect r(points.front(), QSize(1, 1));
    for (const QPoint& p : points)
        r = r.united(QRect(p, QSize(1, 1)));
    return r;
}

// The first suggestion: the unknown call wrote itself into the unknown list and its suggestion into
// the suggestion list beside it, the window's rightmost column. (The search frame's flash is off, so
// nothing else there changes.) The topmost line of the rightmost text that appeared is the item.
std::optional<QPoint> firstSuggestion(const Shot& before, const Shot& after) {
    const std::vector<QPoint> changed = changedPixels(before, after, after.image.width() * 2 / 3);
    if (changed.empty())
        return std::nullopt;
    const std::vector<QPoint> rightmost = runs(changed, true, 15).back();
    const std::vector<QPoint> topLine = runs(rightmost, false, 4).front();
    return boundsOf(topLine).center();
}

// The check-in count's digits: after one more check-in they change, and so do the new line of the
// check-in list (the rightmost change) and, above the count, the call box. The lowest change left
// of the list is the count.
std::optional<QRect> checkInCountDigits(const Shot& before, const Shot& after) {
    const std::vector<std::vector<QPoint>> columns = runs(changedPixels(before, after), true, 15);
    if (columns.size() < 2)
        return std::nullopt;
    std::vector<QPoint> left;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i)
        left.insert(left.end(), columns[i].begin(), columns[i].end());
    return boundsOf(runs(left, false, 8).back());
}

// The traffic count stands in the count's row, right of its caption "TRAFFIC", in the count's
// large font: the first text right of the count as tall as the count's digits.
std::optional<QPoint> trafficCount(const Shot& shot, const QRect& digits) {
    std::vector<QPoint> dark;
    const int top = std::max(0, digits.top() - 6);
    const int bottom = std::min(shot.image.height() - 1, digits.bottom() + 6);
    for (int x = digits.right() + 3; x < shot.image.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (shot.darkAt(x, y))
                dark.emplace_back(x, y);
    if (dark.empty())
        return std::nullopt;
    for (const std::vector<QPoint>& text : runs(dark, true, 3)) {
        const QRect r = boundsOf(text);
        if (r.height() >= digits.height() * 8 / 10)
            return QPoint(r.center().x(), digits.center().y());
    }
    return std::nullopt;
}

// What `find` sees on the screen once it has found the same thing twice in a row: a screenshot taken
// while the window is being drawn is not trusted alone.
template <typename T> std::optional<T> settled(const std::function<std::optional<T>()>& find) {
    std::optional<T> previous;
    std::optional<T> now;
    waitUntil(
        [&] {
            previous = now;
            now = find();
            return now && now == previous;
        },
        kEffectDeadline);
    return now && now == previous ? now : std::nullopt;
}

class QtxWholeNetTest : public testing::QtxOnDisplay {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QtxOnDisplay::SetUp());
        testing::writeStationFile(stationFile(), membersWithBirthdays());
        today = QDate::currentDate();
    }
    void TearDown() override {
        if (HasFailure())
            saveShot(QStringLiteral("failure"));
        QtxOnDisplay::TearDown();
    }

    Shot shot() {
        Shot s;
        s.image = QImage::fromData(run(QStringLiteral("import"),
                                       {QStringLiteral("-window"), mainWindow, QStringLiteral("png:-")}),
                                   "PNG")
                      .convertToFormat(QImage::Format_RGB32);
        return s;
    }
    // A screenshot of the window once it is drawn: two in a row differ at most by the call box's
    // blinking caret.
    Shot drawnShot() {
        Shot s;
        const bool drawn = waitUntil(
            [&] {
                s = shot();
                const std::vector<QPoint> changed = changedPixels(s, shot());
                return !s.image.isNull() && (changed.empty() || boundsOf(changed).width() <= kCaretWidthPx);
            },
            kEffectDeadline);
        EXPECT_TRUE(drawn) << "the window kept changing" << programState();
        return s;
    }
    void saveShot(const QString& name) {
        if (!mainWindow.isEmpty() && qtx.state() == QProcess::Running)
            shot().image.save(testing::testOutputFolder() + QStringLiteral("/qtx_whole_net_") + name +
                              QStringLiteral(".png"));
    }

    void click(const QPoint& at) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(at.x()),
                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }
    void clickAndWaitForJournal(const QPoint& at, const char* what) {
        const qint64 before = journalSize();
        click(at);
        ASSERT_TRUE(waitUntil([&] { return journalSize() > before; }, kEffectDeadline))
            << "the click on " << what << " at " << at.x() << "," << at.y() << " changed nothing"
            << programState();
    }

    QDate today;
};

TEST_F(QtxWholeNetTest, ANetTypedAndClickedThroughTheWindowLeavesTheSameSessionFileAndStationRecords) {
    start();
    mainWindow = waitForMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty());
    // Today's net control was checked in at the start.
    ASSERT_TRUE(waitUntil([&] { return journalSize() > 0; }, kEffectDeadline)) << programState();

    // The first typed check-in shows where the check-in count is, and so the traffic count beside it.
    const Shot beforeFirst = drawnShot();
    ASSERT_NO_FATAL_FAILURE(typeLoggedCall(kTypedCalls[0]));
    const std::optional<QRect> digits =
        settled<QRect>([&] { return checkInCountDigits(beforeFirst, shot()); });
    ASSERT_TRUE(digits) << "the check-in count did not change on the screen";
    const std::optional<QPoint> traffic = trafficCount(shot(), *digits);
    ASSERT_TRUE(traffic) << "no traffic count right of the check-in count";

    for (int i = 1; i < 10; ++i)
        ASSERT_NO_FATAL_FAILURE(typeLoggedCall(kTypedCalls[i]));
    // A duplicate changes nothing; the next call's check-in shows it was taken and passed over.
    type(kDuplicateCall);
    for (int i = 10; i < 20; ++i)
        ASSERT_NO_FATAL_FAILURE(typeLoggedCall(kTypedCalls[i]));

    // An unknown call: it and its suggestion appear in the search lists; a click on the suggestion
    // checks that member in.
    const Shot beforeUnknown = shot();
    type(kUnknownCall);
    const std::optional<QPoint> suggestion =
        settled<QPoint>([&] { return firstSuggestion(beforeUnknown, shot()); });
    ASSERT_TRUE(suggestion) << "no suggestion appeared for " << kUnknownCall << programState();
    ASSERT_NO_FATAL_FAILURE(clickAndWaitForJournal(*suggestion, "the suggestion"));

    ASSERT_NO_FATAL_FAILURE(clickAndWaitForJournal(*traffic, "the traffic count"));
    ASSERT_NO_FATAL_FAILURE(clickAndWaitForJournal(*traffic, "the traffic count"));
    saveShot(QStringLiteral("before_73"));

    // "73" by the keyboard: File, Exit. The session goes to today's file through the save dialog
    // (its name is offered; Enter takes it) and its figures to the monthly report.
    ASSERT_TRUE(focusWindow(kMainWindow) == mainWindow);
    xdotool({QStringLiteral("key"), QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("SAVE TO SESSIONS FOLDER"), "alt+y"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("^Save As$"), "Return"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("SAVE TO REPORT"), "alt+y"));
    ASSERT_TRUE(testing::waitForExit(qtx, kExitDeadline)) << "Qtx did not end after 73" << programState();
    EXPECT_EQ(qtx.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qtx.exitCode(), 0) << qtx.readAllStandardError().toStdString();
    mainWindow.clear();

    if (QDate::currentDate() != today)
        GTEST_SKIP() << "the net ran over midnight: its dates are of two days";
    const QByteArray date = shortDate(today);
    const QString sessionFile = programFolder() + QStringLiteral("Sessions/") +
                                today.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
    const QByteArray session = readAll(sessionFile);
    const QByteArray stations = readAll(stationFile());
    // What the program wrote, to compare with the fixtures by eye when they differ.
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("session.txt"), session},
                                      std::pair{QStringLiteral("qtx.dat"), stations}}) {
        QFile out(testing::testOutputFolder() + QStringLiteral("/qtx_whole_net_") + name);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    EXPECT_EQ(session, expectedBytes(QStringLiteral("session.txt"), kToday, date))
        << sessionFile.toStdString();
    // In the station file the placeholder fills the whole 10-byte date field; the date is padded to it.
    const QByteArray field = kToday + "   ";
    EXPECT_EQ(stations,
              expectedBytes(QStringLiteral("qtx.dat"), field, date.leftJustified(field.size(), ' ')));
    EXPECT_FALSE(QFile::exists(journal())) << "an orderly end leaves no journal";

    QSettings ini(home.path() + QStringLiteral("/config/Velnix/Velnix.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Report/Sessions")).toString(), QStringLiteral("5"));
    EXPECT_EQ(ini.value(QStringLiteral("Report/Checkins")).toString(), QStringLiteral("79")); // 57 + 22
    EXPECT_EQ(ini.value(QStringLiteral("Report/Traffic")).toString(), QStringLiteral("8"));
}

} // namespace
} // namespace corvalen
