// The wizard window driving the real engine over bundles made by the packer: Cancel then Continue,
// Cancel then Cancel, the progress the window shows while it keeps painting, and the engine's
// questions answered through the real dialogs.
#include "dialog_driver.h"
#include "sfx/pack/bundle_writer.h"
#include "sfx/wizard/engine_side.h"
#include "sfx/wizard/progress_frame.h"
#include "sfx/wizard/qt_extractor_prompts.h"
#include "sfx/wizard/summary.h"
#include "sfx/wizard/wizard_window.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace corvalen::sfx::wizard {
namespace {

using testing::DialogScript;
using testing::UnansweredDialogGuard;

// Copies the bytes of a QByteArray into the packer's byte container.
pack::Bytes bytes(const QByteArray& data) {
    return pack::Bytes(data.begin(), data.end());
}

// Text that Deflate shrinks but not to nothing, different for each seed.
QByteArray sample(int size, unsigned seed) {
    QByteArray data(size, '\0');
    // The seed is spread by a multiplier first so neighbouring seeds start the generator at
    // distant states and give different text.
    unsigned x = seed * 2654435761u + 1;
    for (char& c : data) {
        x = x * 1103515245u + 12345u;
        // Each step of the linear congruential generator picks one of the 14 characters of the
        // literal from bits 16 and up, which repeat far less often than the low bits. The small
        // alphabet is what lets Deflate shrink the data.
        c = "abcdefgh 0123\n"[(x >> 16) % 14];
    }
    return data;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison fails instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WindowWithEngine : public ::testing::Test {
protected:
    // Entries name -> content, packed behind a stand-in stub into bundle.exe.
    void pack(const std::vector<std::pair<std::string, QByteArray>>& files, pack::PackOptions options = {}) {
        std::vector<pack::PackEntry> entries;
        for (const auto& [name, data] : files) {
            pack::PackEntry entry;
            entry.name = name;
            entry.data = bytes(data);
            entries.push_back(entry);
        }
        // Only an empty title is replaced; a caller's own title is kept.
        if (options.header.title.empty())
            options.header.title = "Quillbase Self-Extracting Archive";
        const pack::Bytes stub = bytes(QByteArray(1200, 'S'));
        pack::writeBundle(pathFromUtf8(bundle().toStdString()), stub, entries, options);
    }

    // Opens the written bundle with the real extractor and creates the destination so the
    // destination page asks nothing. The window is built from the bundle's own header, with the
    // summary line made from its entry count and total size. attach is what routes the engine's
    // progress into this window.
    void open() {
        ASSERT_EQ(extractor.open(pathFromUtf8(bundle().toStdString())), OpenResult::Opened);
        QDir().mkpath(destination());
        const ArchiveHeader& header = extractor.header();
        WizardWindow::Setup setup{QString::fromStdString(header.title),
                                  QString::fromStdString(header.welcome),
                                  QString::fromStdString(summaryLine(header.spanned, extractor.entryCount(),
                                                                     extractor.totalSize())),
                                  true};
        window = std::make_unique<WizardWindow>(
            setup, WizardFlow::Options{destination().toStdString(), false, false}, side, prompts);
        side.attach(window.get());
        window->show();
        // Waiting for exposure keeps the later mouse clicks from landing on a window that is not
        // yet on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Next on the welcome page, then Next on the destination page: the extraction runs inside.
    void extract() {
        // Both clicks run synchronously: the second returns only after the extraction and any
        // dialogs it raised are over.
        QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
        QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    }

    QWidget* child(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    QString bundle() const { return dir.path() + QStringLiteral("/bundle.exe"); }
    QString destination() const { return dir.path() + QStringLiteral("/out"); }
    QString extracted(const char* name) const {
        return destination() + QLatin1Char('/') + QLatin1String(name);
    }

    void TearDown() override {
        EXPECT_THAT(guard.unanswered, ::testing::IsEmpty()) << "dialogs nobody expected";
    }

    // Members are built in this order and destroyed in reverse. dir and prompts exist before the
    // extractor that uses them, and the extractor before the side that holds it. The window,
    // declared last, is destroyed first.
    UnansweredDialogGuard guard;
    QTemporaryDir dir;
    QtExtractorPrompts prompts;
    Extractor extractor{prompts,
                        {pathFromUtf8(dir.path().toStdString()), pathFromUtf8(dir.path().toStdString())}};
    // One pair per post-extraction open request, filled by the side's callback.
    std::vector<std::pair<std::string, std::string>> opened; // file, working folder
    EngineSide side{extractor,
                    [this](const std::filesystem::path& file, const std::filesystem::path& folder) {
                        opened.emplace_back(pathToUtf8(file), pathToUtf8(folder));
                    }};
    std::unique_ptr<WizardWindow> window;
};

// Two 300000-byte texts make the extraction long enough to pause for events. The small entry is
// last, so its absence shows that an abort stopped before it.
const std::vector<std::pair<std::string, QByteArray>> kThreePictures = {
    {"W1AW.jpg", sample(300000, 1)}, {"K2XY.jpg", sample(300000, 2)}, {"PixDate.txt", "09/02/2024"}};

TEST_F(WindowWithEngine, CancelThenContinueLetsTheExtractionRunToTheEnd) {
    pack(kThreePictures);
    open();
    DialogScript script({[](QWidget* dialog) {
        dialog->grab().save(corvalen::testing::testOutputFolder() +
                            QStringLiteral("/snapcrate-abort-dialog.png"));
        testing::buttonNamed(dialog, QStringLiteral("&Continue"))->click();
    }});
    // The Cancel button is pressed from inside the engine's first pause for the window's events.
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    // Posted before the second click. Since that click extracts synchronously, the zero timer
    // fires only when the engine first lets the window's events run.
    QTimer::singleShot(0, window.get(), [this] { QTest::mouseClick(child("cmdCancel"), Qt::LeftButton); });
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);

    // Continue in the abort box lets the extraction carry on, so the page reaches Complete and
    // every file matches its packed data.
    EXPECT_EQ(script.titles, std::vector<QString>{QStringLiteral("Abort Extraction")});
    EXPECT_EQ(window->flow().page(), Page::Complete);
    EXPECT_TRUE(window->isVisible());
    for (const auto& [name, data] : kThreePictures)
        EXPECT_EQ(readAll(extracted(name.c_str())), data) << name;
}

TEST_F(WindowWithEngine, CancelThenCancelStopsBeforeTheNextEntryAndClosesTheWindow) {
    pack(kThreePictures);
    open();
    // The button text includes the mnemonic ampersand, as the dialog's button reads.
    DialogScript script(QStringLiteral("Ca&ncel"));
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    QTimer::singleShot(0, window.get(), [this] { QTest::mouseClick(child("cmdCancel"), Qt::LeftButton); });
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);

    // A second Cancel ends the run: the window is hidden, the final page is never reached and the
    // last entry was not written.
    EXPECT_EQ(script.titles, std::vector<QString>{QStringLiteral("Abort Extraction")});
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(window->flow().page(), Page::Complete);
    EXPECT_FALSE(QFile::exists(extracted("PixDate.txt")));
}

TEST_F(WindowWithEngine, EscapeDuringTheExtractionAsksBeforeAborting) {
    pack(kThreePictures);
    open();
    DialogScript script(QStringLiteral("Ca&ncel"));
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    // Escape on the Cancel button takes the same abort path as clicking it, confirmed by the same
    // box.
    QTimer::singleShot(0, window.get(), [this] { QTest::keyClick(child("cmdCancel"), Qt::Key_Escape); });
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(script.titles, std::vector<QString>{QStringLiteral("Abort Extraction")});
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowWithEngine, ClosingTheWindowDuringTheExtractionAsksLikeCancel) {
    pack(kThreePictures);
    open();
    DialogScript script(QStringLiteral("&Continue"));
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    // Closing the window during the extraction raises the same question; Continue keeps it open
    // through to Complete.
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTest::mouseClick(child("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(script.titles, std::vector<QString>{QStringLiteral("Abort Extraction")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->flow().page(), Page::Complete);
}

TEST_F(WindowWithEngine, FinishOpensThePostExtractionCommandInTheDestination) {
    pack::PackOptions options;
    // The command names an entry, so the path opened is the extracted copy in the destination.
    options.header.command = "PixDate.txt";
    pack(kThreePictures, options);
    open();
    extract();
    ASSERT_EQ(window->flow().page(), Page::Complete);
    // Nothing is opened when the extraction ends; only Finish on the last page opens the command.
    EXPECT_TRUE(opened.empty());
    QTest::mouseClick(child("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                          {extracted("PixDate.txt").toStdString(), destination().toStdString()}}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowWithEngine, TheWindowPaintsTheProgressAndTheEntryWhileFilesAreWritten) {
    // Two 2000000-byte entries keep the extraction running across many event pumps, so the sampler
    // sees several values.
    pack({{"W1AW.jpg", sample(2000000, 3)}, {"K2XY.jpg", sample(2000000, 4)}});
    open();
    int highest = 0;
    QStringList statuses;
    bool shot = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        auto* bar = window->findChild<ProgressFrame*>(QStringLiteral("fraProgress"));
        auto* status = window->findChild<QLabel*>(QStringLiteral("lblStatus"));
        // The bar and the status line exist only on the extraction page, so ticks before it are
        // ignored.
        if (!bar || !status)
            return;
        highest = std::max(highest, bar->value());
        if (!statuses.contains(status->text()))
            statuses << status->text();
        // The bar counts in thousandths, so 300 to 700 is the 30 to 70 per cent the message below
        // names. Only the first successful grab is kept.
        if (!shot && bar->value() >= 300 && bar->value() <= 700) {
            shot = window->grab().save(corvalen::testing::testOutputFolder() +
                                       QStringLiteral("/snapcrate-page2-real-extraction.png"));
        }
    });
    // A zero interval fires on each pass of the event loop, which happens only when the engine
    // processes events during the extraction.
    sampler.start(0);
    extract();
    sampler.stop();

    EXPECT_EQ(window->flow().page(), Page::Complete);
    EXPECT_GT(highest, 0);
    EXPECT_THAT(statuses, ::testing::Contains(QStringLiteral(" Extracting: ") + extracted("K2XY.jpg")));
    EXPECT_TRUE(shot) << "a moment between 30 and 70 per cent was painted";
}

TEST_F(WindowWithEngine, AWrongPasswordIsAskedAgainThroughTheMaskedDialog) {
    pack::PackOptions options;
    options.zipPassword = "73 de W1AW";
    pack({{"W1AW.jpg", sample(5000, 5)}, {"K2XY.jpg", sample(5000, 6)}}, options);
    open();
    std::vector<QString> labels;
    // Each call makes one scripted answer. The password is a string literal, so the captured
    // pointer stays valid after the call returns.
    const auto answer = [&labels](const char* password) {
        return [&labels, password](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            labels.push_back(input->labelText());
            EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
            input->setTextValue(QString::fromLatin1(password));
            dialog->grab().save(corvalen::testing::testOutputFolder() +
                                QStringLiteral("/snapcrate-password-dialog.png"));
            testing::buttonNamed(dialog, QStringLiteral("&OK"))->click();
        };
    };
    // The first answer is wrong, so the same entry is asked again, and the second answer is the
    // packed password.
    DialogScript script({answer("wrong"), answer("73 de W1AW")});
    extract();

    EXPECT_EQ(script.titles, std::vector<QString>(2, QStringLiteral("Trivex Self-Extracting Archive")));
    EXPECT_THAT(labels, ::testing::Each(QStringLiteral(
                            "The file W1AW.jpg is encrypted.  Please enter the decryption password.")));
    // Only two dialogs were scripted, so the second entry extracting without a third question
    // shows the password was reused.
    EXPECT_EQ(readAll(extracted("K2XY.jpg")), sample(5000, 6)) << "the password is kept for the next entry";
    EXPECT_EQ(window->flow().page(), Page::Complete);
}

TEST_F(WindowWithEngine, CancellingThePasswordClosesTheWizard) {
    pack::PackOptions options;
    options.zipPassword = "secret";
    pack({{"W1AW.jpg", sample(5000, 7)}}, options);
    open();
    // Cancel in the password dialog ends the run with nothing written and the window hidden.
    DialogScript script(QStringLiteral("&Cancel"));
    extract();
    EXPECT_EQ(script.titles.size(), 1u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(extracted("W1AW.jpg")));
}

TEST_F(WindowWithEngine, OverwriteNoKeepsTheFileAndYesToAllReplacesTheRest) {
    pack::PackOptions options;
    // With the prompt on, each existing file raises a Confirm Overwrite box.
    options.header.overwritePrompt = true;
    pack({{"a.jpg", "new a"}, {"b.jpg", "new b"}, {"c.jpg", "new c"}}, options);
    QDir().mkpath(destination());
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        QFile old(extracted(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    open();
    DialogScript script({[](QWidget* box) {
                             box->grab().save(corvalen::testing::testOutputFolder() +
                                              QStringLiteral("/snapcrate-overwrite-box.png"));
                             // No keeps the first file's old contents.
                             testing::buttonNamed(box, QStringLiteral("&No"))->click();
                         },
                         DialogScript::click(QStringLiteral("&Yes to All"))});
    extract();

    EXPECT_EQ(script.titles, std::vector<QString>(2, QStringLiteral("Confirm Overwrite")));
    EXPECT_EQ(script.texts.at(0), QStringLiteral("The file \"") + extracted("a.jpg") +
                                      QStringLiteral("\" already exists.  Overwrite it?"));
    EXPECT_EQ(readAll(extracted("a.jpg")), "old");
    EXPECT_EQ(readAll(extracted("b.jpg")), "new b");
    EXPECT_EQ(readAll(extracted("c.jpg")), "new c");
}

TEST_F(WindowWithEngine, AnEntryThatCannotBeWrittenOffersRetrySkipAndCancel) {
    pack({{"busy.jpg", "picture"}, {"PixDate.txt", "09/02/2024"}});
    // A non-empty folder where busy.jpg would be written makes every write of that entry fail.
    QDir().mkpath(extracted("busy.jpg") + QStringLiteral("/in-the-way")); // a folder where the file goes
    open();
    // Yes retries, which fails again while the folder stays, and No skips the entry.
    DialogScript script(
        {DialogScript::click(QStringLiteral("&Yes")), DialogScript::click(QStringLiteral("&No"))});
    extract();

    EXPECT_EQ(script.titles, std::vector<QString>(2, QStringLiteral("Extraction Error")));
    EXPECT_THAT(script.texts.at(0).toStdString(),
                ::testing::StartsWith("An error occurred extracting " + extracted("busy.jpg").toStdString()));
    EXPECT_EQ(readAll(extracted("PixDate.txt")), "09/02/2024") << "No goes on with the next entry";
    EXPECT_EQ(window->flow().page(), Page::Complete);
}

} // namespace
} // namespace corvalen::sfx::wizard
