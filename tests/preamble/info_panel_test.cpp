// The panel fraInfo as the operator uses it: the options, the font and colour of a selection, and
// Save Changes.
#include "platform/settings_store.h"
#include "preamble/rtf_reader.h"
#include "preamble/ui/info_panel.h"
#include "preamble/ui/preamble_menu.h"
#include "rtf_runs.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace corvalen;
using preamble::InfoText;

namespace {

// Builds a window with the line edit callBox above an InfoPanel. It adds the panel's Format menu
// into a plain QMenu and writes the two plain texts into a temporary data folder. Every dialog and
// question the panel raises is answered from lists the tests fill in dialogs and prompts.
class InfoPanelTest : public ::testing::Test {
protected:
    InfoPanelTest() {
        auto* column = new QVBoxLayout(&window);
        callBox = new QLineEdit(&window);
        column->addWidget(callBox);
        // callBox is the widget the panel may send focus to. The tests check its focus after
        // choosing the preamble, pressing Escape and using the font dialog.
        panel = new preamble::InfoPanel({home.folders.dataFolder, dialogs, settings, prompts, false}, callBox,
                                        &window);
        column->addWidget(panel);
        // trigger() finds actions by object name in this menu, so the menu must exist before any
        // test triggers one.
        preamble::addPreambleMenu(&format, panel);
        window.resize(500, 400);
        // Written with CRLF endings; the panel's text shows each line ending as a single newline.
        put("Preamble.txt", "Good evening, this is the Corvalen Net.\r\n");
        put("QtxInst.txt", "Log each station.\r\nThen the next.\r\n");
    }

    // Writes the bytes as the whole file, replacing any file of that name.
    void put(const char* name, const QByteArray& bytes) const {
        QFile f(home.folders.dataFolder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array, so callers check for absence by comparing
    // or parsing, not by a failure here.
    QByteArray bytesOf(const char* name) const {
        QFile f(home.folders.dataFolder + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Waiting until the window is active gives hasFocus checks meaning; widgets in an inactive
    // window report no focus.
    void show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The view and the option buttons are found by their object names, so renaming them in the
    // panel breaks these lookups.
    QTextEdit* text() const { return panel->findChild<QTextEdit*>(QStringLiteral("rtfInfo")); }
    QRadioButton* option(const char* name) const {
        return panel->findChild<QRadioButton*>(QLatin1String(name));
    }
    void trigger(const char* name) const { format.findChild<QAction*>(QLatin1String(name))->trigger(); }
    // Selects the characters from `from` up to `to` of the panel's text.
    void selectText(int from, int to) const {
        // The first setPosition drops the anchor at from. KeepAnchor then moves only the cursor,
        // so the selection covers from up to to.
        QTextCursor c = text()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        text()->setTextCursor(c);
    }

    // Members are destroyed in reverse order: the menu and the window, which owns callBox and
    // panel, go before the temporary home.
    corvalen::testing::TempHome home;
    appearance::ScriptedAppearanceDialogs dialogs;
    platform::MemorySettingsStore settings;
    platform::ScriptedPrompts prompts;
    QWidget window;
    QLineEdit* callBox = nullptr;
    preamble::InfoPanel* panel = nullptr;
    QMenu format;
};

// Preamble.rtf exists, so the preamble shows the formatted copy. Moving the cursor to the end
// before each click checks that every switch puts it back at 0.
TEST_F(InfoPanelTest, EachOptionShowsItsTextFromTheStartAndOnlyThePreambleMovesTheKeyboard) {
    put("Preamble.rtf", "{\\rtf1\\ansi {\\b Formatted} preamble\\par}");
    show();
    // An empty result from select means nothing to report.
    EXPECT_TRUE(panel->select(InfoText::Instructions).isEmpty());
    EXPECT_TRUE(option("optInstructions")->isChecked());
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("Log each station.\nThen the next.\n"));

    text()->setFocus();
    text()->moveCursor(QTextCursor::End);
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("Formatted preamble"));
    EXPECT_TRUE(text()->currentCharFormat().font().bold()); // the formatting came with it
    EXPECT_EQ(text()->textCursor().position(), 0);
    // Only the preamble sends focus to callBox, and it may get there through the event loop, hence
    // the wait.
    ASSERT_TRUE(corvalen::testing::waitUntil([&] { return callBox->hasFocus(); }));

    text()->setFocus();
    text()->moveCursor(QTextCursor::End);
    QTest::mouseClick(option("optInstructions"), Qt::LeftButton);
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("Log each station.\nThen the next.\n"));
    EXPECT_EQ(text()->textCursor().position(), 0);
    EXPECT_FALSE(callBox->hasFocus());
}

// Preamble.txt is removed after the instructions are shown. Choosing the preamble then fails,
// leaves the instructions and their option as they were, and sends exactly one notice.
TEST_F(InfoPanelTest, AMissingTextLeavesThePanelUnderItsOwnOptionAndSaveNeverFilesItUnderTheOther) {
    QSignalSpy said(panel, &preamble::InfoPanel::notice);
    show();
    (void)panel->select(InfoText::Instructions);
    ASSERT_TRUE(QFile::remove(home.folders.dataFolder + QStringLiteral("Preamble.txt")));
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("Log each station.\nThen the next.\n"));
    EXPECT_TRUE(option("optInstructions")->isChecked());
    ASSERT_EQ(said.size(), 1);
    EXPECT_THAT(said[0][0].toString().toStdString(), ::testing::HasSubstr("PREAMBLE NOT FOUND"));

    // The panel still holds the instructions, so saving must write QtxInst.rtf and never
    // Preamble.rtf.
    trigger("mnuFormatPreambleSaveChanges");
    EXPECT_FALSE(QFile::exists(home.folders.dataFolder + QStringLiteral("Preamble.rtf")));
    EXPECT_TRUE(preamble::readRtf(bytesOf("QtxInst.rtf")));
}

TEST_F(InfoPanelTest, SwitchingTextsWithUnsavedChangesAsksFirst) {
    show();
    (void)panel->select(InfoText::Instructions);
    // Colours the first three characters blue through the scripted colour dialog, which leaves the
    // text with unsaved changes.
    const auto edit = [&] {
        selectText(0, 3);
        dialogs.colours.push_back(QColor(Qt::blue));
        trigger("mnuFormatPreambleFontColor");
    };
    const QString instructions = QStringLiteral("Log each station.\nThen the next.\n");
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton); // nothing changed: nothing asked
    EXPECT_TRUE(prompts.asked.empty());

    QTest::mouseClick(option("optInstructions"), Qt::LeftButton);
    edit();
    const QStringList edited = corvalen::testing::shownRuns(*text()->document());
    // Each answer has its own result. Cancel keeps the edited text and its option. No switches
    // without writing, and Yes writes QtxInst.rtf before switching.
    prompts.answers = {platform::Answer::Cancel};
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1U);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("SAVE THE CHANGES TO THE INSTRUCTIONS?"));
    EXPECT_EQ(corvalen::testing::shownRuns(*text()->document()), edited);
    EXPECT_TRUE(option("optInstructions")->isChecked());

    prompts.answers = {platform::Answer::No};
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    EXPECT_TRUE(option("optPreamble")->isChecked());
    EXPECT_FALSE(QFile::exists(home.folders.dataFolder + QStringLiteral("QtxInst.rtf")));

    QTest::mouseClick(option("optInstructions"), Qt::LeftButton);
    edit();
    prompts.answers = {platform::Answer::Yes};
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    // Three questions in all: one for each switch away from unsaved changes. The first, unchanged
    // switch asked none.
    EXPECT_EQ(prompts.asked.size(), 3U);
    EXPECT_FALSE(QFile::exists(home.folders.dataFolder + QStringLiteral("Preamble.rtf")));
    const auto saved = preamble::readRtf(bytesOf("QtxInst.rtf"));
    ASSERT_TRUE(saved);
    // Compared trimmed, so the saved copy may differ from the plain file only in surrounding
    // whitespace.
    EXPECT_EQ((*saved)->toPlainText().trimmed(), instructions.trimmed());
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("Good evening, this is the Corvalen Net.\n"));
}

// The preamble copy is bold, italic, 20 points (\fs40 counts half-points) and in colour 1 of its
// table. None of this may stay on the plain instructions shown after it.
TEST_F(InfoPanelTest, APlainTextShowsAndIsSavedInThePanelsOwnFontWhateverWasShownBefore) {
    put("Preamble.rtf", "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                        "\\b\\i\\fs40\\cf1 BIG RED preamble\\par}");
    show();
    (void)panel->select(InfoText::Instructions);
    const QStringList own = corvalen::testing::shownRuns(*text()->document());
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    ASSERT_TRUE(text()->currentCharFormat().font().bold());
    QTest::mouseClick(option("optInstructions"), Qt::LeftButton);
    EXPECT_EQ(corvalen::testing::shownRuns(*text()->document()), own);
    EXPECT_FALSE(text()->currentCharFormat().font().bold()); // what is typed there is plain too

    trigger("mnuFormatPreambleSaveChanges");
    const QByteArray saved = bytesOf("QtxInst.rtf");
    // None of the preamble's control words may reach the saved instructions.
    for (const char* word : {"\\b", "\\i", "\\fs40", "\\cf1"})
        EXPECT_THAT(saved.toStdString(), ::testing::Not(::testing::HasSubstr(word)));
}

// The extra line edit gives Tab somewhere to go, so the test can see Tab leave the text both
// before and during editing.
TEST_F(InfoPanelTest, TheTextTakesTypingOnlyOnceTheOperatorChoosesToEditItAndTabAlwaysMovesOn) {
    auto* after = new QLineEdit(&window);
    window.layout()->addWidget(after);
    show();
    (void)panel->select(InfoText::Instructions);
    const QString shown = text()->toPlainText();
    EXPECT_FALSE(panel->editing());
    text()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(text(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());

    // A click inside the viewport starts editing; focusing by Tab alone did not.
    QTest::mouseClick(text()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(panel->editing());
    QTest::keyClicks(text(), QStringLiteral("K7"));
    QTest::keyClick(text(), Qt::Key_Tab);
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("K7") + shown);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(panel->editing()); // leaving the text ends the editing

    // The Edit action both starts editing and gives the text focus. Escape then ends editing and
    // sends focus to callBox.
    trigger("mnuFormatPreambleEdit");
    EXPECT_TRUE(panel->editing());
    EXPECT_TRUE(text()->hasFocus());
    QTest::keyClick(text(), Qt::Key_Escape);
    EXPECT_FALSE(panel->editing());
    EXPECT_TRUE(callBox->hasFocus());
}

TEST_F(InfoPanelTest, FontAndColourGoOnTheSelectionAndCancelChangesNothing) {
    show();
    (void)panel->select(InfoText::Preamble); // no formatted copy: nothing to say
    const QStringList before = corvalen::testing::shownRuns(*text()->document());

    selectText(0, 4); // "Good"
    // With no answer queued, the scripted dialogs act as cancelled and the runs must not change.
    // Each dialog records the font or colour it was opened with.
    trigger("mnuFormatPreambleFont");
    trigger("mnuFormatPreambleFontColor");
    EXPECT_EQ(corvalen::testing::shownRuns(*text()->document()), before);
    ASSERT_EQ(dialogs.fontPresets.size(), 1U);
    // Each dialog opens preset to the selection's look: Times New Roman, bold, 10 points, in
    // black.
    EXPECT_EQ(dialogs.fontPresets[0].family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(dialogs.fontPresets[0].bold());
    EXPECT_EQ(dialogs.fontPresets[0].pointSize(), 10);
    ASSERT_EQ(dialogs.colourPresets.size(), 1U);
    EXPECT_EQ(dialogs.colourPresets[0], QColor(Qt::black));

    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSizeF(14.5);
    chosen.setItalic(true);
    dialogs.fonts.push_back(chosen);
    dialogs.colours.push_back(QColor(Qt::red));
    trigger("mnuFormatPreambleFont");
    // The font dialog sends focus to callBox afterwards, so the selection is made again before the
    // colour is applied.
    EXPECT_TRUE(callBox->hasFocus());
    selectText(0, 4);
    trigger("mnuFormatPreambleFontColor");

    const QTextCharFormat first = text()->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(text()->document()->begin().begin().fragment().text(), QStringLiteral("Good"));
    EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    // The chosen 14.5 points comes back as 14. The preset's bold is replaced by normal weight,
    // since the chosen font is not bold.
    EXPECT_EQ(first.fontPointSize(), 14);
    EXPECT_TRUE(first.fontItalic());
    EXPECT_EQ(first.fontWeight(), QFont::Normal);
    EXPECT_EQ(first.foreground().color(), QColor(Qt::red));
    // The rest of the line kept its look.
    const QStringList after = corvalen::testing::shownRuns(*text()->document());
    // Only the part from '[' on is compared. The second run's text differs from the old first run,
    // but its look must match the look before the edit.
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[1].mid(after[1].indexOf(QLatin1Char('['))),
              before[0].mid(before[0].indexOf(QLatin1Char('['))));
}

TEST_F(InfoPanelTest, SaveChangesWritesTheSelectedTextsCopyWhichIsShownFromThenOn) {
    const QByteArray preambleCopy = "{\\rtf1\\ansi {\\i Operator's} preamble\\par}";
    put("Preamble.rtf", preambleCopy);
    show();
    (void)panel->select(InfoText::Instructions);
    selectText(0, 3);
    dialogs.colours.push_back(QColor(Qt::blue));
    trigger("mnuFormatPreambleFontColor");
    const QStringList edited = corvalen::testing::shownRuns(*text()->document());
    trigger("mnuFormatPreambleSaveChanges");

    EXPECT_EQ(bytesOf("Preamble.rtf"), preambleCopy);
    const auto saved = preamble::readRtf(bytesOf("QtxInst.rtf"));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_THAT(corvalen::testing::shownRuns(**saved)[0].toStdString(), ::testing::HasSubstr("#0000ff"));

    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    QTest::mouseClick(option("optInstructions"), Qt::LeftButton);
    // Switching away and back loads the saved copy, which must show the same runs as the edit did.
    EXPECT_EQ(corvalen::testing::shownRuns(*text()->document()), edited);
}

// Preamble.rtf does not parse, so the first choice falls back to Preamble.txt and sends one notice
// naming Preamble.rtf.damaged. The second click on the checked option adds no notice.
TEST_F(InfoPanelTest, AFailedSaveAndACopySetAsideAreSaidOnTheStatusLine) {
    QSignalSpy said(panel, &preamble::InfoPanel::notice);
    put("Preamble.rtf", "not formatted at all");
    show();
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    QTest::mouseClick(option("optPreamble"), Qt::LeftButton);
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("Good evening, this is the Corvalen Net.\n"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_THAT(said[0][0].toString().toStdString(), ::testing::HasSubstr("Preamble.rtf.damaged"));

    // The copy's place is taken by a folder: the save fails and says so.
    ASSERT_TRUE(QDir().mkpath(home.folders.dataFolder + QStringLiteral("Preamble.rtf/x")));
    // A folder holding a file now sits where the copy would be written, so the save fails and
    // sends a second notice.
    trigger("mnuFormatPreambleSaveChanges");
    ASSERT_EQ(said.size(), 2);
    EXPECT_THAT(said[1][0].toString().toStdString(), ::testing::HasSubstr("CHANGES NOT SAVED"));
}

} // namespace
