// What a screen reader says for the controls of the windows: a label is read by the text it shows
// (what it is for is its description), a button by its caption, a box, a list or a picture by
// what it is.
#include "app/startup/ui/splash_window.h"
#include "app/startup/ui/update_window.h"
#include "main_window_fixture.h"
#include "platform/common_dialog_names.h"
#include "reminders/ui/holiday_notice.h"
#include "report/ui/report_window.h"
#include "roster/ui/roster_window.h"
#include "session/ui/picture_box.h"
#include "support/wait.h"

#include <functional>
#include <gmock/gmock.h>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>

namespace corvalen {
namespace {

QString heard(QObject* control, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
    return spoken ? spoken->text(what) : QStringLiteral("<no accessible interface>");
}

// A label's text as its reader sees it: rich text as its plain text, lines ended by LF alone, no
// blank line before or after it.
QString shownText(const QLabel& label) {
    QString text = label.text();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    text.remove(QLatin1Char('\r'));
    if (label.buddy()) // the access key's mark is not said
        text.remove(QLatin1Char('&'));
    while (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool isPicture(const QLabel& label) {
    return label.text().isEmpty() && !label.pixmap().isNull();
}

// Controls that show no text of their own that could name them: boxes, lists, tables, charts,
// pictures, and whatever else takes the keyboard without being a button.
bool needsAName(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w))
        return false;
    return qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QProgressBar*>(w) ||
           qobject_cast<session::PictureBox*>(w) || (w->focusPolicy() & Qt::TabFocus);
}

// Whether Qt's own parts of a control (a list's viewport, a box's line edit inside a spin box)
// rather than a control of the window.
bool isPartOfAControl(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_")) ||
           qobject_cast<QAbstractScrollArea*>(w->parentWidget()) ||
           qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget());
}

void expectReadAsShown(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // A label with nothing to show (lblMode while no station is edited, a blank line) has no name of its
        // own to give: Qt reads the title of its frame in its place.
        if (isPicture(*label)) {
            EXPECT_FALSE(heard(label).isEmpty()) << "picture " << label->objectName().toStdString();
        } else if (!label->text().trimmed().isEmpty()) {
            EXPECT_EQ(heard(label), shownText(*label)) << "label " << label->objectName().toStdString();
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        EXPECT_THAT(heard(button).toStdString(),
                    ::testing::HasSubstr(button->text().remove(QLatin1Char('&')).toStdString()))
            << "button " << button->objectName().toStdString();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!isPartOfAControl(control) && needsAName(control)) {
            EXPECT_FALSE(heard(control).isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
    // The window is announced as a window or a dialog, never as "filler".
    QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(announced, nullptr);
    EXPECT_THAT(announced->role(), ::testing::AnyOf(QAccessible::Window, QAccessible::Dialog));
}

using Said = std::vector<std::pair<const char*, const char*>>; // object name, text

// The windows over one home and one store; each case opens one of them in a state that shows the
// texts that matter.
struct Windows : testing::MainWindowFixture {
    Windows() {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("K1ABC", "BOB"), testing::member("W1AW", "HIRAM")});
        afterFirstRun(true);
        setNetControlToday(QStringLiteral("ANN"), QStringLiteral("W1AAA"));
        EXPECT_TRUE(settings::write(*settings, settings::kNetManagerName, QStringLiteral("SALLY")));
        EXPECT_TRUE(settings::write(*settings, settings::kNetManagerCall, QStringLiteral("AC7SA")));
    }
    std::unique_ptr<QWidget> other;
};

struct WindowCase {
    const char* what;
    std::function<QWidget*(Windows&)> open;
    Said names;        // what is heard for these controls
    Said descriptions; // what these controls are for
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.what;
}

QWidget* mainWindowAfterADuplicate(Windows& w) {
    w.open();
    // The member panel is made when a command first opens it: opened and closed, it is read too.
    w.child<QAction>("mnuEditAdd")->trigger();
    QTest::mouseClick(w.child<QPushButton>("cmdCancel"), Qt::LeftButton);
    w.enter(QStringLiteral("K1ABC"));
    w.enter(QStringLiteral("K1ABC"));
    return w.window.get();
}

QWidget* splash(Windows& w) {
    auto* s = new app::SplashWindow(QSize(1280, 1024));
    w.other.reset(s);
    app::StartupOutcome out;
    out.userName = QStringLiteral("ANN");
    out.goodMorning = true;
    out.netControlName = QStringLiteral("MARGARET");
    out.netControlCall = QStringLiteral("K7MHL");
    s->present(out);
    return s;
}

QWidget* roster(Windows& w) {
    w.open();
    QTest::mouseClick(w.child<QPushButton>("CmdChange"), Qt::LeftButton);
    roster::RosterWindow* r = w.window->rosterWindow();
    if (!r || !testing::waitUntil([&] { return r->isLoaded(); }))
        return nullptr;
    return r;
}

QWidget* report(Windows& w) {
    w.other = std::make_unique<report::ReportWindow>(
        report::ReportWindowServices{*w.settings, w.prompts, w.printers, w.home.folders, w.clock},
        report::ReportPeople{QStringLiteral("SALLY"), QStringLiteral("AC7SA"), QStringLiteral("BOB"),
                             QStringLiteral("K0BOB")});
    return w.other.get();
}

QWidget* holidayNotice(Windows& w) {
    w.other = std::make_unique<reminders::HolidayNotice>(
        QStringLiteral("HOLIDAY NOTICE"), QStringLiteral("GOOD MORNING ANN\r\nTOMORROW IS MEMORIAL DAY!!!"),
        QSize(1280, 1024));
    return w.other.get();
}

QWidget* history(Windows& w) {
    w.open();
    w.child<QAction>("mnuReportsHistory")->trigger();
    return w.window->findChild<QWidget*>(QStringLiteral("frmHistory"));
}

QWidget* fontDialog(Windows& w) {
    auto* dialog = new QFontDialog(QFont(QStringLiteral("DejaVu Sans"), 12));
    w.other.reset(dialog);
    platform::nameFontDialogParts(*dialog);
    return dialog;
}

QWidget* colourDialog(Windows& w) {
    auto* dialog = new QColorDialog(QColor(Qt::red));
    w.other.reset(dialog);
    platform::nameColourDialogParts(*dialog);
    return dialog;
}

QWidget* updateWindow(Windows& w) {
    auto* updates = new app::UpdateWindow(QSize(1280, 1024));
    w.other.reset(updates);
    updates->showTransfer(1000, 4000);
    return updates;
}

class ScreenReader : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ScreenReader, HearsEveryLabelAsShownEveryButtonByItsCaptionAndNamesTheRest) {
    const WindowCase& c = GetParam();
    Windows w;
    QWidget* window = c.open(w);
    ASSERT_NE(window, nullptr);
    expectReadAsShown(*window);
    for (const auto& [name, text] : c.names) {
        auto* control = window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(heard(control), QLatin1String(text)) << name;
    }
    for (const auto& [name, purpose] : c.descriptions) {
        auto* control = window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(heard(control, QAccessible::Description), QLatin1String(purpose)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenReader,
    ::testing::Values(WindowCase{"main window",
                                 mainWindowAfterADuplicate,
                                 {{"lblStatus", "DUPLICATE"}, {"cmdExit", "73 - end of net"}},
                                 {{"lblStatus", "Status"},
                                  {"lblNetCtl", "Net control"},
                                  {"lblNetMgr", "Net manager"},
                                  {"lblChkins", "Check-in count"},
                                  {"lblTraffic", "Traffic count"},
                                  {"lblMembers", "Total members"},
                                  {"lblMode", "Mode"}}},
                      WindowCase{"splash",
                                 splash,
                                 {{"lblNetCtlName", "MARGARET"}, {"lblNetCtlCall", "K7MHL"}},
                                 {{"fraSplash", "Saying"},
                                  {"lblNetCtlName", "Today's net control name"},
                                  {"lblNetCtlCall", "Today's net control call"},
                                  {"lblName", "Your name"},
                                  {"Label4", "Easter greeting"}}},
                      WindowCase{"roster", roster, {}, {}}, WindowCase{"report", report, {}, {}},
                      WindowCase{"holiday notice",
                                 holidayNotice,
                                 {{"Label1", "GOOD MORNING ANN\nTOMORROW IS MEMORIAL DAY!!!"}},
                                 {{"Label1", "Notice"}}},
                      WindowCase{"history",
                                 history,
                                 {{"grdStations", "Stations of the period"}, {"dtpFrom", "From date"}},
                                 {{"chtHistory", "Check-ins per net"}}},
                      WindowCase{"font dialog", fontDialog, {}, {}},
                      WindowCase{"colour dialog", colourDialog, {}, {}},
                      WindowCase{"update window", updateWindow, {{"prgTransfer", "Transfer progress"}}, {}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) {
        QString name = QLatin1String(info.param.what);
        return name.remove(QLatin1Char(' ')).toStdString();
    });

} // namespace
} // namespace corvalen
