// The Format menu and the stored appearance on the main window.
#include "main_window_fixture.h"
#include "support/packaged_fonts.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTimer>

namespace corvalen::testing {
namespace {

using appearance::ScriptedAppearanceDialogs;

class AppearanceWindowTest : public ::testing::Test, protected MainWindowFixture {
protected:
    void SetUp() override {
        writeStationFile(home.folders.stationFile(), {member("W1AW", "HIRAM", "", "NEWINGTON CT")});
        afterFirstRun(true); // no check-in of its own at start
    }

    void show() {
        open();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The member panel is made when a command first opens it; opened and closed, its controls
        // take each change as the others do.
        trigger("mnuEditAdd");
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    }

    void put(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(settings->save(QLatin1String(section), QLatin1String(key), QLatin1String(value)));
    }
    QString stored(const char* section, const char* key) const {
        return settings->read(QLatin1String(section), QLatin1String(key));
    }
    QByteArray settingsFile() const {
        QFile f(home.folders.configFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QWidget* control(const char* name) const { return child<QWidget>(name); }
    double points(const char* name) const { return control(name)->font().pointSizeF(); }
    void trigger(const char* action) const { child<QAction>(action)->trigger(); }
    QString status() const { return child<QLabel>("lblStatus")->text(); }
};

QFont font(const QString& family, int points, bool bold = false) {
    QFont f{family};
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// The captions' limit of 18 holds only for the controls without room for more. How large the CALL
// caption can be depends on the letters' widths: the font is one the test brings.
TEST_F(AppearanceWindowTest, AFormFontOf24PointsLeavesTheSmallCaptionsAndFramesAt18) {
    const QString mono = testing::loadPackagedFont(testing::kLiberationMono);
    ASSERT_FALSE(mono.isEmpty()) << "no " << testing::kLiberationMono.file << " (Debian package "
                                 << testing::kLiberationMono.package << ")";
    ASSERT_EQ(testing::loadPackagedFont(testing::kLiberationMonoBold), mono);
    show();
    // A large screen has the room for 24-point captions; a smaller one takes smaller type rather
    // than cut them (the layout test holds that).
    window->resize(1900, 1000);
    ASSERT_TRUE(waitUntilIdle());
    control("lblCall")->setFocus(); // the menu gives the keyboard back to the call box
    const QFont callCaption = control("Label3")->font();
    appearanceDialogs.fonts = {font(mono, 24, true)};
    trigger("mnuFormatFormFont");

    EXPECT_EQ(stored("Form", "Font"), mono);
    EXPECT_EQ(stored("Form", "Bold"), QStringLiteral("True"));
    EXPECT_EQ(stored("Form", "Italic"), QStringLiteral("False"));
    EXPECT_EQ(stored("Form", "Size"), QStringLiteral("24"));
    for (const char* unlimited : {"Label1", "lblCall", "lblName"})
        EXPECT_EQ(points(unlimited), 24) << unlimited;
    // The CALL caption keeps its classic place in the check-in panel, too low for 24 points at
    // this height: it takes the largest type that fits there, over 18.
    EXPECT_GT(points("Label3"), 18);
    for (const char* limited :
         {"lblBD", "LblNF1", "lblSG", "FraStations", "fraFormData", "fraDeletedStations"})
        EXPECT_EQ(points(limited), 18) << limited;
    // Captions that large keep a space before their figures.
    ASSERT_TRUE(waitUntilIdle());
    for (const auto& [caption, figure] :
         {std::pair{"Label1", "lblTraffic"}, std::pair{"Label4", "lblNetCtl"}}) {
        const auto* c = child<QLabel>(caption);
        const int textEnd =
            c->mapTo(window.get(), QPoint()).x() + c->fontMetrics().horizontalAdvance(c->text());
        EXPECT_GE(control(figure)->mapTo(window.get(), QPoint()).x() - textEnd,
                  c->fontMetrics().horizontalAdvance(QLatin1Char(' ')))
            << caption;
    }
    EXPECT_EQ(control("Label1")->font().family(), mono);
    EXPECT_TRUE(control("Label1")->font().bold());
    // A frame's font is its own: the list inside it keeps the list's.
    EXPECT_NE(control("lst1")->font().family(), mono);
    EXPECT_EQ(QApplication::focusWidget(), control("TxtChkin"));
    // The dialog started from the call caption's font.
    ASSERT_EQ(appearanceDialogs.fontPresets.size(), 1u);
    EXPECT_EQ(appearanceDialogs.fontPresets[0], callCaption);
}

TEST_F(AppearanceWindowTest, AStoredFormFontGetsItsMissingKeysWrittenAtStart) {
    put("Form", "Font", "Courier");
    show();
    EXPECT_EQ(stored("Form", "Bold"), QStringLiteral("FALSE"));
    EXPECT_EQ(stored("Form", "Italic"), QStringLiteral("FALSE"));
    EXPECT_EQ(stored("Form", "Size"), QStringLiteral("12"));
    EXPECT_EQ(points("Label1"), 12);
    EXPECT_EQ(control("Label1")->font().family(), QStringLiteral("Courier"));
}

TEST_F(AppearanceWindowTest, WithoutAFormFontNothingIsWrittenAndTheCaptionsKeepTheirDesign) {
    show();
    EXPECT_TRUE(stored("Form", "Bold").isEmpty());
    EXPECT_TRUE(stored("Form", "Size").isEmpty());
    EXPECT_EQ(points("Label1"), 10);
}

// The call box takes the entry font's name and weight but keeps its own large size.
TEST_F(AppearanceWindowTest, TheEntryFontLeavesTheCallBoxItsSize) {
    put("Screen", "Font", "Courier");
    put("Screen", "Bold", "True");
    put("Screen", "Size", "0");
    show();
    for (const char* entry : {"lst1", "lstSG", "txtCall", "TxtNew"}) {
        EXPECT_EQ(control(entry)->font().family(), QStringLiteral("Courier")) << entry;
        EXPECT_EQ(points(entry), 10) << entry;
    }
    EXPECT_EQ(control("TxtChkin")->font().family(), QStringLiteral("Courier"));
    EXPECT_TRUE(control("TxtChkin")->font().bold());
    EXPECT_EQ(points("TxtChkin"), 28);
}

// A settings file carried over from the classic program: red is stored as 255, blue as 16711680.
TEST_F(AppearanceWindowTest, AClassicSettingsFileShowsItsColours) {
    put("Form", "FGCOLOR", "255");
    put("Form", "LineColor", "16711680");
    put("Screen", "BGColor", "65280");
    put("Form", "BGcolor", "13434879"); // pale yellow
    put("Form", "Font", "DejaVu Serif");
    put("Form", "Size", "14");
    show();
    const QImage caption = control("Label1")->grab().toImage();
    caption.save(testOutputFolder() + QStringLiteral("/appearance_red_caption.png"));
    int red = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            if (const QColor c = caption.pixelColor(x, y); c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
    EXPECT_GT(red, 10);
    EXPECT_EQ(window->lineColour(), QColor(0, 0, 255));
    window->grab().save(testOutputFolder() + QStringLiteral("/appearance_classic_window.png"));
    const QImage list = control("lst1")->grab().toImage();
    EXPECT_EQ(list.pixelColor(list.width() / 2, list.height() - 8), QColor(0, 255, 0));
}

TEST_F(AppearanceWindowTest, UnreadableColoursKeepTheDesignedLookAndSaySoOnce) {
    show();
    const QColor designedText = control("lst1")->palette().color(QPalette::Text);
    const QColor designedWindow = window->palette().color(QPalette::Window);
    window.reset();
    put("Screen", "FGcolor", "red");
    put("Form", "BGcolor", "99999999");
    put("Form", "FGcolor", "255"); // a good one beside them is shown
    show();
    EXPECT_EQ(control("lst1")->palette().color(QPalette::Text), designedText);
    EXPECT_EQ(window->palette().color(QPalette::Window), designedWindow);
    EXPECT_EQ(control("Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(status(), QStringLiteral("\r\nCOLOUR SETTING NOT A COLOUR: Screen FGcolor, Form BGcolor"));
}

// Each colour entry stores the dialog's colour in the classic layout and shows it at once.
TEST_F(AppearanceWindowTest, EachColourEntryStoresAndAppliesItsColour) {
    struct Case {
        const char* action;
        const char* section;
        const char* key;
        const char* control; // null: the painted lines
        QPalette::ColorRole role;
    };
    show();
    int red = 0; // each entry's colour its own, so one entry's cannot pass for another's
    for (const Case& c :
         {Case{"mnuFormatControlsColor", "Screen", "FGcolor", "lstNF", QPalette::Text},
          Case{"mnuFormatControlsBackgroundColor", "Screen", "BGcolor", "txtCall", QPalette::Base},
          Case{"mnuFormatFormFontColor", "Form", "FGcolor", "FraSearch", QPalette::WindowText},
          Case{"mnuFormatFormBackgroundColor", "Form", "BGcolor", "frmMain", QPalette::Window},
          Case{"mnuFormatFormLineColor", "Form", "LineColor", nullptr, QPalette::NoRole},
          Case{"mnuFormatFormDataFontColor", "FormData", "FontColor", "lblNetMgr", QPalette::WindowText},
          Case{"mnuFormatFormDataMemberColor", "FormData", "MemberColor", "lblMembers",
               QPalette::WindowText}}) {
        const QColor chosen(++red, 0, 255);
        appearanceDialogs.colours = {chosen};
        trigger(c.action);
        EXPECT_EQ(stored(c.section, c.key), QString::number(red + 255 * 65536)) << c.action;
        const QColor shown = c.control
                                 ? (qstrcmp(c.control, "frmMain") == 0 ? window.get() : control(c.control))
                                       ->palette()
                                       .color(c.role)
                                 : window->lineColour();
        EXPECT_EQ(shown, chosen) << c.action;
    }
    EXPECT_TRUE(settingsFile().contains("FGcolor=")) << "written with the classic spelling";
}

TEST_F(AppearanceWindowTest, CancelInAnyDialogChangesNothing) {
    put("Form", "Font", "Courier");
    show();
    const QByteArray before = settingsFile();
    const QFont captionFont = control("Label1")->font();
    const QPalette listPalette = control("lst1")->palette();
    for (const char* action :
         {"mnuFormatControlsFont", "mnuFormatControlsColor", "mnuFormatControlsBackgroundColor",
          "mnuFormatFormFont", "mnuFormatFormFontColor", "mnuFormatFormBackgroundColor",
          "mnuFormatFormLineColor", "mnuFormatFormDataFont", "mnuFormatFormDataFontColor",
          "mnuFormatFormDataMemberColor"}) {
        trigger(action); // the script is empty: every dialog is cancelled
        EXPECT_EQ(settingsFile(), before) << action;
    }
    // A font without a name counts as cancelled.
    appearanceDialogs.fonts = {QFont(QString())};
    trigger("mnuFormatFormFont");
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(control("Label1")->font(), captionFont);
    EXPECT_EQ(control("lst1")->palette(), listPalette);
    EXPECT_EQ(appearanceDialogs.fontPresets.size() + appearanceDialogs.colourPresets.size(), 11u);
}

// The search frame flashes for an unknown call; afterwards it shows the stored background again,
// not the colours it had before the appearance was applied.
TEST_F(AppearanceWindowTest, TheSearchFrameKeepsItsColourAfterItsFlash) {
    put("Form", "BGcolor", "13434879");
    show();
    enter(QStringLiteral("K9ZZZ"));
    auto* flash = child<QTimer>("Timer2");
    ASSERT_TRUE(flash->isActive());
    ASSERT_TRUE(waitUntil([flash] { return !flash->isActive(); }));
    const QImage frame = control("FraSearch")->grab().toImage();
    int stored = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            stored += frame.pixelColor(x, y) == QColor(255, 255, 204);
    EXPECT_GT(stored, frame.width() * frame.height() / 20); // its margins and caption band
}

// The error routine keeps the appearance the run applied, as the window shows it.
TEST_F(AppearanceWindowTest, TheErrorRoutineKeepsTheAppliedAppearance) {
    put("Screen", "Font", "Courier");
    put("Screen", "Size", "0");
    put("Form", "FGColor", "255");
    show();
    prompts.answers = {platform::Answer::Ok, platform::Answer::Yes};
    EXPECT_TRUE(window->runErrorRoutine(QStringLiteral("failure")));
    EXPECT_EQ(stored("Screen", "Font"), QStringLiteral("Courier"));
    EXPECT_EQ(stored("Screen", "Size"), QStringLiteral("10"));
    EXPECT_EQ(stored("Form", "FGcolor"), QStringLiteral("255"));
    EXPECT_EQ(stored("Form", "Font"), control("Label1")->font().family());
    EXPECT_FALSE(stored("Form", "BGcolor").isEmpty());
}

} // namespace
} // namespace corvalen::testing
