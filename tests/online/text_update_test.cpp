/*
 * Tests for the text update stage, which keeps two texts, the preamble and the instructions, in
 * the data folder as plain copies next to formatted copies. The fixture publishes the texts and
 * their date files on the loopback server, plants local copies with chosen modification times, and
 * runs the stage to its end. Each test then checks the server's request log, what the files hold,
 * whether the formatted copies remain, and the texts-downloaded setting. A first start, with that
 * flag unset, fetches both texts. A later start compares each server date with the day of the
 * local copy and fetches only the texts whose dates differ.
 */
#include "online/net_texts.h"
#include "platform/short_date.h"
#include "run_stages.h"
#include "settings/catalogue.h"
#include "update_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::online {
namespace {

// Local copies are dated on this day, and the server dates in the dated cases are offsets from it.
const QDate kLocalDay(2026, 3, 10);

class TextUpdateTest : public UpdateStageTest {
protected:
    // The name is appended straight onto dataFolder, with no separator added.
    QString local(QLatin1StringView name) const { return home.folders.dataFolder + name; }

    QByteArray contents(QLatin1StringView name) const {
        QFile file(local(name));
        // A missing or unreadable file reads as empty, so tests that expect a file to be absent
        // check QFileInfo::exists instead.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A copy from an earlier start, dated in the morning of `day`.
    void keepLocal(QLatin1StringView name, const QByteArray& bytes, const QDate& day = kLocalDay) {
        // The file is saved first and then reopened to set its time, since saving gives it the
        // current time.
        ASSERT_TRUE(platform::saveWholeFile(local(name), bytes));
        QFile file(local(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(day, QTime(8, 15)), QFileDevice::FileModificationTime));
    }

    // Both texts and their formatted copies on hand from earlier starts.
    void keepEarlierTexts() {
        // With the first-start flag set, the stage takes the later-start path and compares dates.
        ASSERT_TRUE(settings::write(settings, settings::kTextsDownloaded, true));
        keepLocal(kPreamble.plainFile, "old preamble");
        keepLocal(kInstructions.plainFile, "old instructions");
        keepLocal(kPreamble.richFile, "{\\rtf1 old preamble}");
        keepLocal(kInstructions.richFile, "{\\rtf1 old instructions}");
    }

    void publishText(const NetText& text, const QByteArray& body) {
        ASSERT_TRUE(publish(text.serverFile, body));
    }
    void publishDate(const NetText& text, const QString& date) {
        // A date file ends in CRLF, as the server writes it.
        ASSERT_TRUE(publish(text.serverDateFile, date.toLatin1() + "\r\n"));
    }

    void runStage() {
        UpdateFetcher fetch = fetcher();
        runTextUpdate(services, fetch);
    }
};

TEST_F(TextUpdateTest, TheFirstStartTakesBothTextsAndRemembersIt) {
    publishText(kInstructions, "instructions\r\n");
    publishText(kPreamble, "preamble\r\n");
    // The operator's formatting stays: nothing says the texts changed.
    keepLocal(kPreamble.richFile, "{\\rtf1 formatted}");

    runStage();

    // On a first start both date files are asked first, then the instructions text before the
    // preamble text.
    EXPECT_EQ(servers.requestLog(),
              QStringList({QStringLiteral("updates/PreambleDate.txt"), QStringLiteral("updates/InstDate.txt"),
                           QStringLiteral("files/QtxInst.txt"), QStringLiteral("files/Preamble.txt")}));
    EXPECT_EQ(contents(kInstructions.plainFile), "instructions\r\n");
    EXPECT_EQ(contents(kPreamble.plainFile), "preamble\r\n");
    // The formatted preamble planted above survives a first start, even though the plain preamble
    // was fetched.
    EXPECT_TRUE(QFileInfo::exists(local(kPreamble.richFile)));
    EXPECT_EQ(settings::storedText(settings, settings::kTextsDownloaded), QStringLiteral("True"));
}

TEST_F(TextUpdateTest, AFirstStartThatFailsWritesNothingAndIsTriedAgain) {
    publishText(kInstructions, "instructions");
    // The preamble is served as an error page, and the data folder is removed so no copy exists
    // beforehand.
    ASSERT_TRUE(publishErrorPage(kPreamble.serverFile));
    ASSERT_TRUE(QDir(home.folders.dataFolder).removeRecursively());

    runStage();
    // Because one text failed, neither is written, not even the instructions that did arrive, and
    // the flag stays unset.
    EXPECT_FALSE(QFileInfo::exists(local(kInstructions.plainFile)));
    EXPECT_FALSE(QFileInfo::exists(local(kPreamble.plainFile)));
    EXPECT_TRUE(settings::storedText(settings, settings::kTextsDownloaded).isEmpty());

    publishText(kPreamble, "preamble");
    runStage();
    // Eight is four requests per run, two date files and two texts, so the retry asks for both
    // texts again and not just the one that failed.
    EXPECT_EQ(servers.requestLog().size(), 8);
    EXPECT_EQ(contents(kPreamble.plainFile), "preamble");
    EXPECT_EQ(settings::storedText(settings, settings::kTextsDownloaded), QStringLiteral("True"));
}

struct DatedCase {
    const char* name;
    int preambleDaysFromLocal; // the server's date against the local copy's
    int instructionsDaysFromLocal;
    bool preambleFetched;
    bool instructionsFetched;
};

class TextUpdateByDateTest : public TextUpdateTest, public ::testing::WithParamInterface<DatedCase> {};

TEST_P(TextUpdateByDateTest, LaterStartsFetchWhatTheServerDatedOtherwiseAndThenRest) {
    const DatedCase& c = GetParam();
    keepEarlierTexts();
    const QDate preambleDay = kLocalDay.addDays(c.preambleDaysFromLocal);
    const QDate instructionsDay = kLocalDay.addDays(c.instructionsDaysFromLocal);
    // The preamble date is published in the short form and the instructions date in the padded
    // form, so both forms are read.
    publishDate(kPreamble, platform::shortDate(preambleDay));
    publishDate(kInstructions, platform::paddedDate(instructionsDay));
    publishText(kPreamble, "new preamble");
    publishText(kInstructions, "new instructions");

    runStage();

    QStringList expected{QStringLiteral("updates/PreambleDate.txt"), QStringLiteral("updates/InstDate.txt")};
    // On later starts the preamble text is asked before the instructions, the reverse of the
    // first-start order.
    if (c.preambleFetched)
        expected << QStringLiteral("files/Preamble.txt");
    if (c.instructionsFetched)
        expected << QStringLiteral("files/QtxInst.txt");
    EXPECT_EQ(servers.requestLog(), expected);
    struct Outcome {
        NetText text;
        QByteArray oldBody;
        QByteArray newBody;
        bool fetched;
        QDate serverDay;
    };
    for (const Outcome& o :
         {Outcome{kPreamble, "old preamble", "new preamble", c.preambleFetched, preambleDay},
          Outcome{kInstructions, "old instructions", "new instructions", c.instructionsFetched,
                  instructionsDay}}) {
        SCOPED_TRACE(o.text.plainFile.data());
        EXPECT_EQ(contents(o.text.plainFile), o.fetched ? o.newBody : o.oldBody);
        // A fetched text loses its formatted copy; a text left alone keeps it.
        EXPECT_EQ(QFileInfo::exists(local(o.text.richFile)), !o.fetched);
        if (o.fetched) {
            // A fetched copy takes the server's day as its modification date, so the next
            // comparison finds the two equal.
            EXPECT_EQ(QFileInfo(local(o.text.plainFile)).lastModified().date(), o.serverDay);
        }
    }

    // What was fetched now carries the server's date, so the next start only asks the dates.
    runStage();
    EXPECT_EQ(servers.requestLog(), expected + QStringList({QStringLiteral("updates/PreambleDate.txt"),
                                                            QStringLiteral("updates/InstDate.txt")}));
}

// Equal dates fetch nothing. In ServerEarlier the preamble is fetched while the instructions are
// not, though both server dates are three days earlier. In OnlyInstructionsLater each text is
// decided on its own.
INSTANTIATE_TEST_SUITE_P(Dates, TextUpdateByDateTest,
                         ::testing::Values(DatedCase{"SameDay", 0, 0, false, false},
                                           DatedCase{"ServerEarlier", -3, -3, true, false},
                                           DatedCase{"ServerLater", 2, 2, true, true},
                                           DatedCase{"OnlyInstructionsLater", 0, 5, false, true}),
                         [](const ::testing::TestParamInfo<DatedCase>& info) {
                             // The case name becomes the test's name suffix, so each name must be
                             // unique and a valid identifier.
                             return std::string(info.param.name);
                         });

// The first start dates its copies like the server's, so the second start fetches no text and the
// operator's formatted preamble, made in between, stays.
TEST_F(TextUpdateTest, AfterTheFirstStartTheSecondFetchesNoTextAndKeepsTheFormattedCopy) {
    publishDate(kPreamble, QStringLiteral("3/1/2026"));
    publishDate(kInstructions, QStringLiteral("3/2/2026"));
    publishText(kInstructions, "instructions");
    publishText(kPreamble, "preamble");
    runStage();
    // The first start dated the plain preamble 3/1, from the server's date file, and not the day
    // it was fetched.
    EXPECT_EQ(QFileInfo(local(kPreamble.plainFile)).lastModified().date(), QDate(2026, 3, 1));
    // A formatted preamble dated 3/19 is made between the two starts.
    keepLocal(kPreamble.richFile, "{\\rtf1 formatted}", QDate(2026, 3, 19));
    // The request count so far lets mid keep only what the second run asks.
    const qsizetype asked = servers.requestLog().size();

    runStage();
    EXPECT_EQ(servers.requestLog().mid(asked), QStringList({QStringLiteral("updates/PreambleDate.txt"),
                                                            QStringLiteral("updates/InstDate.txt")}));
    EXPECT_TRUE(QFileInfo::exists(local(kPreamble.richFile)));
}

// Pages, binary and oversized bodies served as texts: refused, and the plain and formatted copies
// stay as they were, as does the flag of a first start.
TEST_F(TextUpdateTest, WhatIsNoTextIsRefusedAndChangesNothing) {
    // The refused bodies are: an HTML page, XML after leading spaces, a body with a NUL byte (the
    // length of 13 is given so the NUL and what follows are kept), one byte over 1 MiB, and
    // nothing but blanks and line ends.
    const QByteArray refused[] = {"<!DOCTYPE html>\n<html><body>Parked</body></html>",
                                  "  <?xml version=\"1.0\"?><error/>", QByteArray("text\0with NUL", 13),
                                  QByteArray(1024 * 1024 + 1, 'x'), "\r\n \r\n"};
    for (const QByteArray& body : refused) {
        // Each pass first restores the old copies dated 3/10. Server dates of 3/15 differ from
        // that, so the stage does try to fetch every refused body.
        keepEarlierTexts();
        publishDate(kPreamble, QStringLiteral("3/15/2026"));
        publishDate(kInstructions, QStringLiteral("3/15/2026"));
        publishText(kPreamble, body);
        publishText(kInstructions, body);
        runStage();
        EXPECT_EQ(contents(kPreamble.plainFile), "old preamble");
        EXPECT_EQ(contents(kInstructions.plainFile), "old instructions");
        EXPECT_TRUE(QFileInfo::exists(local(kPreamble.richFile)));
        EXPECT_TRUE(QFileInfo::exists(local(kInstructions.richFile)));
    }
}

TEST_F(TextUpdateTest, AnErrorPageReplacesNothingAndAMissingCopyComesBack) {
    keepEarlierTexts();
    publishDate(kPreamble, QStringLiteral("3/15/2026"));
    publishDate(kInstructions, QStringLiteral("3/15/2026"));
    // Each error page is published with a 404 status file, under the path where the text would be.
    ASSERT_TRUE(publishErrorPage(kPreamble.serverFile));
    ASSERT_TRUE(publishErrorPage(kInstructions.serverFile));

    runStage();
    EXPECT_EQ(contents(kPreamble.plainFile), "old preamble");
    EXPECT_EQ(contents(kInstructions.plainFile), "old instructions");
    EXPECT_TRUE(QFileInfo::exists(local(kPreamble.richFile)));
    EXPECT_TRUE(QFileInfo::exists(local(kInstructions.richFile)));

    // A copy that is gone comes back, whatever the dates say; the preamble, dated as the server
    // dates it, stays as it is.
    publishDate(kPreamble, platform::shortDate(QFileInfo(local(kPreamble.plainFile)).lastModified().date()));
    publishText(kPreamble, "new preamble");
    publishText(kInstructions, "new instructions");
    ASSERT_TRUE(QFile::remove(local(kInstructions.plainFile)));
    const qsizetype asked = servers.requestLog().size();
    runStage();
    // Only the instructions text is fetched, because its plain copy was deleted. The preamble,
    // dated the same as the server's, is left alone.
    EXPECT_EQ(servers.requestLog().mid(asked),
              QStringList({QStringLiteral("updates/PreambleDate.txt"), QStringLiteral("updates/InstDate.txt"),
                           QStringLiteral("files/QtxInst.txt")}));
    EXPECT_EQ(contents(kPreamble.plainFile), "old preamble");
    EXPECT_EQ(contents(kInstructions.plainFile), "new instructions");
}

} // namespace
} // namespace corvalen::online
