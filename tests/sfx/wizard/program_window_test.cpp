// Snapcrate's start-up and end in-process, where the window can be driven: the unattended archive
// whose folder cannot be made, and the TEMP folder offered when the header names none.
#include "dialog_driver.h"
#include "sfx/engine/exit_status.h"
#include "sfx/pack/bundle_writer.h"
#include "sfx/wizard/engine_side.h"
#include "sfx/wizard/program.h"
#include "sfx/wizard/wizard_window.h"

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace corvalen::sfx::wizard {
namespace {

using testing::DialogScript;
using testing::UnansweredDialogGuard;

// Runs `act` on the wizard window once it is on the screen.
class WhenWizardShown {
public:
    // Polls every 5 ms from inside whatever event loop the program under test runs. It acts on the
    // first visible wizard window it finds while no modal dialog is up, so a scripted dialog is
    // answered before the act starts clicking. The object must be built before run() so the timer
    // is already started when that loop begins.
    explicit WhenWizardShown(std::function<void(WizardWindow*)> act) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act = std::move(act)] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* wizard = qobject_cast<WizardWindow*>(w);
                if (wizard && wizard->isVisible() && !QApplication::activeModalWidget()) {
                    // The timer stops before act is called because act's clicks can open dialogs
                    // or run the extraction in nested event loops, where another timeout would act
                    // on the window a second time.
                    m_timer.stop();
                    shown = true;
                    act(wizard);
                    return;
                }
            }
        });
        m_timer.start();
    }
    // Set only when act ran, so a run that ends before any wizard appears fails the tests'
    // ASSERT_TRUE instead of passing on the default values of what the act captures.
    bool shown = false;

private:
    QTimer m_timer;
};

class Program : public ::testing::Test {
protected:
    // Writes bundle.exe as 1200 'S' bytes followed by one entry, PixDate.txt holding ten bytes of
    // text, under the given header.
    void pack(const ArchiveHeader& header) {
        pack::PackEntry entry;
        entry.name = "PixDate.txt";
        entry.data = {'0', '9', '/', '0', '2', '/', '2', '0', '2', '4'};
        pack::PackOptions options;
        options.header = header;
        pack::writeBundle(pathFromUtf8(bundle().toStdString()), pack::Bytes(1200, 'S'), {entry}, options);
    }

    // Snapcrate's start-up and end with this test's folder as home and working folder.
    int run(std::optional<std::string> tempFolder = std::nullopt) {
        // The same folder serves as both places. tempFolder stays empty unless a test passes one,
        // and the factory hands the program the test's running QApplication rather than a new one.
        const std::filesystem::path folder = pathFromUtf8(dir.path().toStdString());
        const ProcessPlaces places{{folder, folder}, std::move(tempFolder)};
        return runSnapcrate(pathFromUtf8(bundle().toStdString()), places,
                            []() -> QApplication& { return *qApp; });
    }

    QString bundle() const { return dir.path() + QStringLiteral("/bundle.exe"); }
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // Any dialog that opened with no scripted answer left is recorded by the guard and fails the
    // test here.
    void TearDown() override {
        EXPECT_THAT(guard.unanswered, ::testing::IsEmpty()) << "dialogs nobody expected";
    }

    UnansweredDialogGuard guard;
    QTemporaryDir dir;
};

TEST_F(Program, AnUnattendedArchiveWhoseFolderCannotBeMadeOpensTheDestinationPageWithoutBack) {
    // An empty regular file named file, so no folder can be made under it and the unattended
    // extraction to file/System fails.
    QFile inTheWay(path("file"));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    ArchiveHeader header;
    header.unattended = true;
    header.destination = path("file/System").toStdString();
    pack(header);

    // Answers in order: OK dismisses the creation error, then Yes agrees to create the folder the
    // act types into the wizard.
    DialogScript script(
        {DialogScript::click(QStringLiteral("OK")), DialogScript::click(QStringLiteral("&Yes"))});
    QString offered;
    // Both start true so the EXPECT_FALSE checks pass only when the act really looked.
    bool backShown = true;
    bool topmost = true;
    WhenWizardShown wizard([&](WizardWindow* window) {
        offered = window->findChild<QLineEdit*>(QStringLiteral("txtDestination"))->text();
        backShown = window->findChild<QPushButton*>(QStringLiteral("cmdBack")) != nullptr;
        topmost = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // path("System") does not exist yet, which is what raises the Destination Folder question
        // answered by the second scripted step.
        window->findChild<QLineEdit*>(QStringLiteral("txtDestination"))->setText(path("System"));
        window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
    });
    // run() returns only after the wizard ends, so the act and both dialogs happen inside this
    // call.
    EXPECT_EQ(run(), static_cast<int>(ExitStatus::Extracted));

    EXPECT_EQ(script.titles, (std::vector<QString>{QStringLiteral("Folder Creation Error"),
                                                   QStringLiteral("Destination Folder")}));
    EXPECT_EQ(script.texts.at(0), QStringLiteral("The self-extractor was unable to create the folder ") +
                                      path("file/System") +
                                      QStringLiteral(".  Please enter another folder name."));
    ASSERT_TRUE(wizard.shown);
    EXPECT_EQ(offered, path("file/System"));
    EXPECT_FALSE(backShown);
    EXPECT_FALSE(topmost);
    QFile extracted(path("System/PixDate.txt"));
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), "09/02/2024");
}

TEST_F(Program, WithoutADestinationTheWizardOffersTheTempFolder) {
    ArchiveHeader header;
    header.title = "Quillbase Self-Extracting Archive";
    pack(header);

    QString offered;
    // Starts false so the check passes only if the act saw the stays-on-top hint.
    bool topmost = false;
    WhenWizardShown wizard([&](WizardWindow* window) {
        topmost = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
        // Read after Next because the destination box belongs to the second page; Cancel then ends
        // the run before any folder is made.
        offered = window->findChild<QLineEdit*>(QStringLiteral("txtDestination"))->text();
        window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_EQ(run(path("temp").toStdString()), static_cast<int>(ExitStatus::Cancelled));

    ASSERT_TRUE(wizard.shown);
    EXPECT_TRUE(topmost) << "opened at start-up";
    EXPECT_EQ(offered, path("temp"));
    EXPECT_FALSE(QFile::exists(path("temp/PixDate.txt")));
}

TEST_F(Program, AWizardRunEndsWithTheStatusOfItsExtraction) {
    struct Case {
        const char* why;
        bool damaged;
        std::deque<DialogScript::Step> answers;
        ExitStatus status;
    };
    const Case cases[] = {
        {"every entry written, then Finish", false, {}, ExitStatus::Extracted},
        {"the damaged entry given up with No, then Finish",
         true,
         {DialogScript::click(QStringLiteral("&No"))},
         ExitStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case extracts to its own folder so the damaged case's missing-file check cannot see
        // the first case's output.
        const QString out = path(c.damaged ? "out-damaged" : "out");
        // Made beforehand so Next on the destination page asks no creation question.
        QDir().mkpath(out);
        ArchiveHeader header;
        header.destination = out.toStdString();
        pack(header);
        if (c.damaged) {
            QFile file(bundle());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // sizeof counts the terminating zero, so this is the offset just past the first
            // occurrence of the name. A name found at offset 1300 gives byte 1311, whose bits the
            // XOR with 0x55 flips.
            const qsizetype data = bytes.indexOf("PixDate.txt") + qsizetype(sizeof "PixDate.txt") - 1;
            bytes[data] = char(bytes[data] ^ 0x55);
            // The whole file is written back at the same length, changing only that one byte.
            file.seek(0);
            file.write(bytes);
        }

        // The good case has no answers, so any dialog it raises is left to the guard.
        DialogScript script(c.answers);
        WhenWizardShown wizard([](WizardWindow* window) {
            window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
            window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();   // extracts
            window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); // Finish
        });
        EXPECT_EQ(run(), static_cast<int>(c.status));
        ASSERT_TRUE(wizard.shown);
        // Every scripted answer was used, so the damaged case really asked its question.
        EXPECT_TRUE(script.done());
        EXPECT_EQ(QFile::exists(out + QStringLiteral("/PixDate.txt")), !c.damaged);
    }
}

} // namespace
} // namespace corvalen::sfx::wizard
