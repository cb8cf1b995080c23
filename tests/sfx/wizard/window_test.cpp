// The wizard window on the offscreen platform: each page drawn to a PNG, the child controls where
// the layout puts them, the progress bar, the keys, and Browse with the folder picker. The
// extraction behind it is scripted here; window_engine_test.cpp runs it against real bundles.
#include "dialog_driver.h"
#include "sfx/wizard/progress_frame.h"
#include "sfx/wizard/qt_extractor_prompts.h"
#include "sfx/wizard/wizard_window.h"
#include "support/temp_home.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace corvalen::sfx::wizard {
namespace {

using testing::DialogScript;
using testing::UnansweredDialogGuard;

// Takes the extraction's place in these tests. Folder checks and creation go to the real disk,
// while extract records the folder, runs the test's during hook and returns whatever end is set.
class ScriptedSide : public ExtractionSide {
public:
    bool folderExists(const std::string& folder) override {
        return QDir(QString::fromStdString(folder)).exists();
    }
    bool makeFolder(const std::string& folder) override {
        return QDir().mkpath(QString::fromStdString(folder));
    }
    ExtractionEnd extract(const std::string& folder) override {
        extractedTo = folder;
        // during runs inside the Next click that starts the extraction, so a test can drive the
        // window's progress and check its layout while the extraction page is up.
        if (during)
            during();
        return end;
    }
    // An abort request turns the result into Aborted, so a Cancel confirmed from inside during
    // changes what extract returns.
    void requestAbort() override { end = ExtractionEnd::Aborted; }
    // Records the folder just as extract does, so a test cannot tell from extractedTo which of the
    // two ran.
    void extractUnattended(const std::string& folder) override { extractedTo = folder; }
    void openPostCommand(const std::string& folder) override { commandOpenedIn = folder; }

    std::function<void()> during;
    ExtractionEnd end = ExtractionEnd::Finished;
    std::string extractedTo;
    std::string commandOpenedIn;
};

class Window : public ::testing::Test {
protected:
    // The welcome text carries a CRLF line break and the summary is fixed text. The last Setup
    // value is the opposite of openedOnDestination, and the test for the window opened on the
    // destination page expects no stays-on-top hint.
    void open(bool unattended = false, bool openedOnDestination = false) {
        WizardWindow::Setup setup{QStringLiteral("Quillbase Self-Extracting Archive"),
                                  QStringLiteral("This program will extract the files to the destination "
                                                 "folder.\r\nStation pictures for the CORVALEN SECTION NET."),
                                  QStringLiteral("This archive contains 3 file(s) totaling 1,000,005 bytes"),
                                  !openedOnDestination};
        window = std::make_unique<WizardWindow>(
            setup, WizardFlow::Options{destination().toStdString(), unattended, openedOnDestination}, side,
            prompts);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // open() does not create this folder; tests that need it to exist call mkpath first.
    QString destination() const { return dir.path() + QStringLiteral("/pictures"); }

    template <typename W = QWidget> W* child(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }

    // A missing or hidden control gives an empty rectangle, so EXPECT_EQ with QRect() checks that
    // a control is not shown.
    QRect geometryOf(const char* name) const {
        QWidget* w = child(name);
        return w && w->isVisible() ? w->geometry() : QRect();
    }

    // What the operator sees of a page: every control inside the window and clear of the etched
    // line at y 162 unless it is a button row control, and no two controls on top of each other.
    void expectControlsApartAndInside() const {
        // Only direct, visible children with an object name are compared, so unnamed inner widgets
        // of a control do not count.
        std::vector<QWidget*> shown;
        for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && !w->objectName().isEmpty())
                shown.push_back(w);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(window->rect().contains(shown[i]->geometry()))
                << shown[i]->objectName().toStdString();
            // Each pair is checked once, with j starting after i.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " covers "
                    << shown[j]->objectName().toStdString();
        }
    }

    void saveShot(const QString& name) {
        const QString path = corvalen::testing::testOutputFolder() + QLatin1Char('/') + name;
        // An ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
    }

    void TearDown() override {
        EXPECT_THAT(guard.unanswered, ::testing::IsEmpty()) << "dialogs nobody expected";
    }

    UnansweredDialogGuard guard;
    QTemporaryDir dir;
    QtExtractorPrompts prompts;
    ScriptedSide side;
    std::unique_ptr<WizardWindow> window;
};

TEST_F(Window, EachPageDrawsItsControlsWhereTheLayoutPutsThem) {
    QDir().mkpath(destination());
    open();
    const FontHeights h = window->fontHeights();
    ASSERT_GT(h.title, h.body);
    EXPECT_EQ(window->size(), QSize(430, 200));

    saveShot(QStringLiteral("snapcrate-page0-welcome.png"));
    EXPECT_EQ(geometryOf("cmdNext"), QRect(210, 170, 100, 22));
    EXPECT_EQ(geometryOf("cmdCancel"), QRect(320, 170, 100, 22));
    // The welcome text spans the page below the title and ends above the two centred lines over the
    // summary (the lowest one's top is at 158 - body height).
    const QRect welcome = geometryOf("txtWelcome");
    EXPECT_EQ(welcome.left(), 10);
    EXPECT_EQ(welcome.width(), 410);
    EXPECT_GE(welcome.top(), 10 + h.title);
    // With a body height of 13 this puts the welcome box's bottom at y 124 or above: 158, minus
    // two lines of 13, minus 8.
    EXPECT_LE(welcome.bottom(), 158 - 2 * h.body - 8);
    EXPECT_GT(welcome.height(), h.body); // room for at least a line of text
    expectControlsApartAndInside();
    EXPECT_TRUE(child<QPushButton>("cmdNext")->isDefault());
    EXPECT_FALSE(child("txtWelcome")->accessibleName().isEmpty());
    // The CRLF in the welcome text is shown as a single line break.
    EXPECT_THAT(
        child<QPlainTextEdit>("txtWelcome")->toPlainText().toStdString(),
        ::testing::StartsWith("This program will extract the files to the destination folder.\nStation"));

    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    saveShot(QStringLiteral("snapcrate-page1-destination.png"));
    EXPECT_EQ(geometryOf("cmdBack"), QRect(100, 170, 100, 22));
    EXPECT_EQ(geometryOf("cmdNext"), QRect(210, 170, 100, 22));
    // The folder box and Browse stand on one row between the line that introduces the folder
    // (its top at title height + 20) and the line that says to click Next.
    const QRect folder = geometryOf("txtDestination");
    const QRect browse = geometryOf("cmdBrowse");
    EXPECT_EQ(folder.size(), QSize(300, 24));
    EXPECT_EQ(browse.size(), QSize(80, 22));
    // With a title height of 16 and a body height of 13, for example, the box must start at y 49
    // or lower and end at y 89 or higher.
    EXPECT_GE(folder.top(), h.title + 20 + h.body);
    EXPECT_LE(folder.bottom(), h.body + h.title + 60);
    EXPECT_GT(browse.left(), folder.right());
    // The 24-pixel box and the 22-pixel button differ by two, so their centres may differ by one
    // pixel.
    EXPECT_LE(std::abs(browse.center().y() - folder.center().y()), 1);
    expectControlsApartAndInside();
    EXPECT_EQ(child<QLineEdit>("txtDestination")->text(), destination());
    EXPECT_FALSE(child("txtDestination")->accessibleName().isEmpty());
    // The welcome box is removed, not just hidden, once the destination page is shown.
    EXPECT_EQ(child("txtWelcome"), nullptr);

    // This runs inside the third click, after the folder check, while the extraction page is up.
    side.during = [&] {
        window->setProgress(420,
                            QStringLiteral(" Extracting: ") + destination() + QStringLiteral("/W1AW.jpg"));
        // One pass of the event loop lets the window repaint before the grab.
        QCoreApplication::processEvents();
        saveShot(QStringLiteral("snapcrate-page2-extracting.png"));
        // The bar takes the button row's left side, where Back and Next stood, and Next is hidden
        // during the extraction.
        EXPECT_EQ(geometryOf("fraProgress"), QRect(10, 169, 300, 24));
        EXPECT_EQ(geometryOf("lblStatus"), QRect(10, 110, 410, 24));
        EXPECT_EQ(geometryOf("cmdCancel"), QRect(320, 170, 100, 22));
        EXPECT_EQ(geometryOf("cmdNext"), QRect());
        expectControlsApartAndInside();
        // The bar is named by what it is; the status line is read by its text.
        EXPECT_FALSE(child("fraProgress")->accessibleName().isEmpty());
        EXPECT_TRUE(child("lblStatus")->accessibleName().isEmpty());
        EXPECT_FALSE(child("lblStatus")->accessibleDescription().isEmpty());
        window->setProgress(1000, QString()); // an empty status keeps the line
        EXPECT_EQ(child<QLabel>("lblStatus")->text(),
                  QStringLiteral(" Extracting: ") + destination() + QStringLiteral("/W1AW.jpg"));
        // Ends the extraction page; extract then returns Finished and the flow moves to Complete.
        window->extractionFinished();
    };
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(side.extractedTo, destination().toStdString());
    EXPECT_EQ(window->flow().page(), Page::Complete);
    saveShot(QStringLiteral("snapcrate-page3-complete.png"));
    EXPECT_EQ(geometryOf("cmdCancel"), QRect(320, 170, 100, 22));
    // On the last page the Cancel button becomes Finish in the same place.
    EXPECT_EQ(child<QPushButton>("cmdCancel")->text(), QStringLiteral("Finish"));
    EXPECT_EQ(geometryOf("fraProgress"), QRect());
}

TEST_F(Window, OpenedAfterAFailedUnattendedRunShowsTheDestinationPageWithoutBack) {
    // Opened unattended on the destination page, as after an unattended run whose folder failed.
    // The destination does not exist, so Next asks to create it.
    open(true, true);
    saveShot(QStringLiteral("snapcrate-page1-without-back.png"));
    EXPECT_EQ(window->flow().page(), Page::Destination);
    EXPECT_EQ(geometryOf("cmdBack"), QRect());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    DialogScript create(QStringLiteral("&Yes"));
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(create.titles, std::vector<QString>{QStringLiteral("Destination Folder")});
    // The window hides after the folder is made, with the folder recorded by the side.
    EXPECT_EQ(side.extractedTo, destination().toStdString());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window, PaintsTheEtchedLineAndTheTitleOnTheButtonFace) {
    open();
    const QImage shot = window->grab().toImage();
    const QColor face = window->palette().color(QPalette::Button);
    const auto at = [&](int x, int y) { return shot.pixel(x, y); };
    // x 5 at y 100 is outside every control on the welcome page, so it shows the plain face
    // colour.
    EXPECT_EQ(at(5, 100), face.rgb());
    // The etched line is a dark row at y 162 with a light row under it.
    EXPECT_EQ(at(200, 162), window->palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(at(200, 163), window->palette().color(QPalette::Light).rgb());
    EXPECT_EQ(at(3, 162), face.rgb()) << "the line runs from x 6 to 424";
    // Any pixel in the title band that differs from the face counts as ink; the band runs from y
    // 10 down one title height across the full width. More than 100 such pixels means a title was
    // drawn.
    int titleInk = 0;
    for (int x = 0; x < 430; ++x)
        for (int y = 10; y < 10 + window->fontHeights().title; ++y)
            titleInk += at(x, y) != face.rgb();
    EXPECT_GT(titleInk, 100);
}

TEST_F(Window, CannotBeResized) {
    open();
    // The resize request is ignored because the minimum and maximum sizes are the same.
    window->resize(600, 400);
    EXPECT_EQ(window->size(), QSize(430, 200));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets every event, paints included, reach the bar as usual.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST_F(Window, TheProgressBarIsBlueUpToItsValueAndRepaintsOnlyWhenTheValueChanges) {
    QDir().mkpath(destination());
    open();
    // This first Next only reaches the destination page. The hook is set before the second click,
    // which finds the folder made above and starts the extraction without a question.
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    side.during = [&] {
        auto* bar = child<ProgressFrame>("fraProgress");
        ASSERT_NE(bar, nullptr);
        PaintCounter counter;
        bar->installEventFilter(&counter);
        // Three passes let queued update requests turn into paint events before counting.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };

        window->setProgress(500, QString());
        settle();
        const int afterChange = counter.paints;
        EXPECT_GE(afterChange, 1);
        // The same value with new text must not repaint the bar.
        window->setProgress(500, QStringLiteral(" Extracting: same value, new text"));
        settle();
        EXPECT_EQ(counter.paints, afterChange);
        window->setProgress(501, QString());
        settle();
        EXPECT_GT(counter.paints, afterChange);

        const QImage image = bar->grab().toImage();
        const QRgb blue = qRgb(0, 0, 255);
        const QRgb white = qRgb(255, 255, 255);
        // The pixel at 0,0 is the frame; the fill starts at x 1, and x 298 is the last inner
        // column.
        EXPECT_EQ(image.pixel(0, 0), window->palette().color(QPalette::Shadow).rgb()) << "the frame";
        EXPECT_EQ(image.pixel(1, 12), blue);
        EXPECT_EQ(image.pixel(149, 12), blue); // 298 * 501 / 1000 = 149 blue columns from x 1
        EXPECT_EQ(image.pixel(150, 12), white);
        EXPECT_EQ(image.pixel(298, 12), white);
        // The filter is removed before the local counter goes away.
        bar->removeEventFilter(&counter);
    };
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
}

TEST_F(Window, EnterIsNextAndFinishWhereverTheFocusIs) {
    open();
    ASSERT_TRUE(child("cmdNext")->hasFocus());
    // Return on the focused default button moves to the destination page.
    QTest::keyClick(child("cmdNext"), Qt::Key_Return);
    ASSERT_EQ(window->flow().page(), Page::Destination);

    QLineEdit* edit = child<QLineEdit>("txtDestination");
    edit->setFocus();
    edit->setText(dir.path()); // an existing folder: no question
    // Enter in the edit box acts as Next. Since dir.path() exists, no question is asked and the
    // extraction runs straight away.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(side.extractedTo, dir.path().toStdString());
    ASSERT_EQ(window->flow().page(), Page::Complete);

    // The focus widget may be null after the page change, so the key then goes to the window
    // itself.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Return);
    // Finish opens the post-extraction command in the folder the extraction used.
    EXPECT_EQ(side.commandOpenedIn, dir.path().toStdString());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window, EscapeCancelsFromTheWelcomeBoxAndFromTheDestinationEdit) {
    open();
    child("txtWelcome")->setFocus();
    QTest::keyClick(child("txtWelcome"), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // A second open() replaces the first window, whose unique_ptr destroys it.
    open();
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    QTest::keyClick(child("txtDestination"), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Escape before Next on the destination page ends the run before any extraction, so
    // extractedTo stays empty.
    EXPECT_EQ(side.extractedTo, "");
}

TEST_F(Window, AMissingFolderIsCreatedAfterYesAndKeptTypedAfterNo) {
    open();
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    {
        DialogScript no(QStringLiteral("&No"));
        QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
        EXPECT_EQ(no.titles, std::vector<QString>{QStringLiteral("Destination Folder")});
        EXPECT_EQ(no.texts.at(0), QStringLiteral("The folder ") + destination() +
                                      QStringLiteral(" does not exist.  Would you like to create it?"));
    }
    EXPECT_EQ(window->flow().page(), Page::Destination);
    // After No the typed path stays in the box and nothing is created.
    EXPECT_EQ(child<QLineEdit>("txtDestination")->text(), destination());
    EXPECT_FALSE(child("txtDestination")->accessibleName().isEmpty());
    EXPECT_FALSE(QDir(destination()).exists());

    DialogScript yes(QStringLiteral("&Yes"));
    // Yes creates the folder, and the extraction then runs to Complete.
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    EXPECT_TRUE(QDir(destination()).exists());
    EXPECT_EQ(window->flow().page(), Page::Complete);
}

TEST_F(Window, AFolderThatCannotBeCreatedIsReportedAndThePageStays) {
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open();
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    // A path under a regular file cannot be created, so Yes to the creation question is followed
    // by the Folder Creation Error, answered with OK.
    child<QLineEdit>("txtDestination")->setText(blocker.fileName() + QStringLiteral("/sub"));
    DialogScript script(
        {DialogScript::click(QStringLiteral("&Yes")), DialogScript::click(QStringLiteral("OK"))});
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(script.titles, (std::vector<QString>{QStringLiteral("Destination Folder"),
                                                   QStringLiteral("Folder Creation Error")}));
    EXPECT_EQ(window->flow().page(), Page::Destination);
}

TEST_F(Window, BrowsePutsTheChosenFolderInTheEditBox) {
    const QString chosen = dir.path() + QStringLiteral("/chosen");
    QDir().mkpath(chosen);
    open();
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    DialogScript picker({[&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        // The picker must be in folder mode before the chosen folder is selected and the dialog
        // accepted.
        EXPECT_EQ(files->fileMode(), QFileDialog::Directory);
        files->selectFile(chosen);
        QMetaObject::invokeMethod(files, "accept"); // protected in QFileDialog, a slot in QDialog
    }});
    QTest::mouseClick(child("cmdBrowse"), Qt::LeftButton);
    EXPECT_EQ(picker.titles, std::vector<QString>{QStringLiteral("Select Destination Folder")});
    EXPECT_EQ(child<QLineEdit>("txtDestination")->text(), chosen);

    // Rejecting the picker leaves the previous choice in the edit box.
    DialogScript cancelled({[](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }});
    QTest::mouseClick(child("cmdBrowse"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("txtDestination")->text(), chosen);
}

} // namespace
} // namespace corvalen::sfx::wizard
