// Reading what other programs write, and files that are damaged or made to hurt.
#include "preamble/rtf_reader.h"
#include "rtf_runs.h"
#include "support/qt_printers.h"

#include <gmock/gmock.h>
#include <QElapsedTimer>
#include <QFile>

using namespace corvalen;

namespace {

// Fails the test with the reader's message when reading fails, yet returns an empty document so
// callers can still dereference the result.
std::unique_ptr<QTextDocument> read(QByteArrayView bytes) {
    auto read = preamble::readRtf(bytes);
    EXPECT_TRUE(read.ok()) << read.error().toStdString();
    return read.ok() ? std::move(read).value() : std::make_unique<QTextDocument>();
}

// Converts UTF-8 literals so expected runs can hold letters beyond ASCII.
QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList out;
    for (const char* s : utf8)
        out.append(QString::fromUtf8(s));
    return out;
}

// RTF_FIXTURES is prefixed to the name as a path; a file that cannot be opened fails the test and
// yields an empty array.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(RTF_FIXTURES) + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct FixtureCase {
    const char* file;
    QStringList runs;
};

class RtfFixture : public ::testing::TestWithParam<FixtureCase> {};

// Each expected run reads paragraph: "text" [family size style colour], with auto meaning no
// colour set; the wordpad case keeps a tab, letters beyond ASCII and a line break inside one
// paragraph as U+2028.
const FixtureCase kFixtures[] = {
    {"wordpad.rtf",
     texts({"0: \"Net \" [Calibri 11pt auto]", "0: \"opens\" [Calibri 11pt bold auto]",
            "0: \" at \" [Calibri 11pt auto]", "0: \"7 pm\" [Calibri 11pt italic auto]",
            "0: \".\" [Calibri 11pt auto]", "1: \"Red Arial\" [Arial 14pt #ff0000]",
            "2: \"under\" [Calibri 11pt underline auto]", "2: \"\tcafé €\u2028next\" [Calibri 11pt auto]"})},
    {"stylesheet_info.rtf",
     texts({"0: \"Welcome\" [Arial 16pt bold auto]", "1: \"This is the \" [Times New Roman 12pt auto]",
            "1: \"green\" [Times New Roman 12pt #008000]", "1: \" net.\" [Times New Roman 12pt auto]"})},
    {"unicode_fallbacks.rtf", texts({"0: \"73 de Россия and 日本 then 😀 é€\" [Times New Roman 12pt auto]"})},
    {"picture.rtf",
     texts({"0: \"Before\" [Arial 12pt bold auto]", "0: \" after the picture.\" [Arial 12pt auto]"})},
};

TEST_P(RtfFixture, showsTheTextAndFormattingOnly) {
    const auto document = read(fixture(GetParam().file));
    EXPECT_EQ(corvalen::testing::shownRuns(*document), GetParam().runs);
}

// Names each instance after its file up to the first dot, e.g. "wordpad".
INSTANTIATE_TEST_SUITE_P(OtherWriters, RtfFixture, ::testing::ValuesIn(kFixtures), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// \f1\fs30 gives Courier New at 15 points, so \fs counts half points. The group's italic and
// underline end at its closing brace, \plain inside it resets to font 0 at 12 points, and after
// \i0\b0 the escaped braces and backslash are plain text.
TEST(RtfReader, groupsKeepTheirFormattingAndPlainResetsIt) {
    const auto document =
        read("{\\rtf1{\\fonttbl\\f0 Arial;\\f1 Courier New;}"
             "\\f1\\fs30\\b A{\\i\\ul B\\plain C}D\\ul0 E\\ulnone\\i F\\i0\\b0 \\{G\\}\\\\}");
    EXPECT_EQ(corvalen::testing::shownRuns(*document),
              texts({"0: \"A\" [Courier New 15pt bold auto]",
                     "0: \"B\" [Courier New 15pt bold italic underline auto]", "0: \"C\" [Arial 12pt auto]",
                     "0: \"DE\" [Courier New 15pt bold auto]", "0: \"F\" [Courier New 15pt bold italic auto]",
                     "0: \"{G}\\\" [Courier New 15pt auto]"}));
}

TEST(RtfReader, bytesThatAreNotRtfAreRefused) {
    // Empty input, plain text, a misspelled header and RTF wrapped in other markup each fail with
    // a message.
    for (const char* bytes : {"", "Net preamble\r\n", "{\\rtx1 x}", "<html>{\\rtf1}</html>"}) {
        const auto read = preamble::readRtf(QByteArrayView(bytes));
        EXPECT_FALSE(read.ok()) << bytes;
        EXPECT_FALSE(read.error().isEmpty());
    }
}

TEST(RtfReader, groupsNestedTooDeepArePassedOverWhole) {
    // 1000 nested groups each holding an x, then a y after them all. Groups deeper than
    // kMaxRtfDepth are skipped whole, so only about kMaxRtfDepth letters x remain, and y still
    // follows them.
    const QByteArray bytes =
        "{\\rtf1 " + QByteArray("{x").repeated(1000) + QByteArray("}").repeated(1000) + "y}";
    const QString text = read(bytes)->toPlainText();
    EXPECT_TRUE(text.endsWith(QLatin1String("xy"))) << text.toStdString();
    EXPECT_LE(text.count(QLatin1Char('x')), preamble::kMaxRtfDepth);
    EXPECT_GE(text.count(QLatin1Char('x')), preamble::kMaxRtfDepth - 2);
}

struct HostileCase {
    const char* name;
    QByteArray bytes;
    const char* starts;
    const char* ends;
};

// Pads with spaces to exactly 1,000,000 bytes: at depth 100,000 the groups take 600,000 bytes and
// the opening 13, so 399,982 spaces come before the five-byte " end}".
QByteArray nestedGroups(int depth) {
    QByteArray bytes = "{\\rtf1 start ";
    bytes += QByteArray("{\\b x").repeated(depth) + QByteArray("}").repeated(depth);
    bytes += QByteArray(" ").repeated(1'000'000 - bytes.size() - 5) + " end}";
    return bytes;
}

class RtfHostile : public ::testing::TestWithParam<HostileCase> {};

// starts and ends are the expected first and last characters of the plain text. The cases are cut
// off inside a token, hold numbers too large for 64 bits or just past a 32-bit int, misuse \*, or
// scatter stray braces and control bytes.
const HostileCase kHostile[] = {
    {"nested_100000_deep", nestedGroups(100'000), "start x", " end"},
    {"cut_in_a_word", "{\\rtf1 Hello \\b world\\par more \\lin", "Hello world", "more "},
    {"cut_in_a_byte", "{\\rtf1 caf\\'e9 \\'9", "café", "café "},
    {"cut_in_unicode_fallback", "{\\rtf1\\uc4 a\\u8364 \\'80", "a€", "a€"},
    {"twenty_digit_numbers",
     "{\\rtf1 A\\fs99999999999999999999 B\\u12345678901234567890 C\\uc99999999999999999999\\u233?D"
     "\\cf-99999999999999999999 E\\bin99999999999999999999 F}",
     "ABC", "éDEF"},
    {"ten_digit_numbers", "{\\rtf1 A\\fs2147483648 B\\u-9999999999 C\\bin9999999999 D}", "ABC", "ABC"},
    {"star_not_opening_a_group", "{\\rtf1 a\\*\\x b{\\*\\y c}d}", "abd", "abd"},
    {"stray_braces_and_controls", "{\\rtf1 a}}}b\x01\x7f{\\*}{\\*\\x c}\\'00\\u10?d\\", "a", "abd"},
};

TEST_P(RtfHostile, showsWhatItCanAtOnce) {
    QElapsedTimer clock;
    clock.start();
    const auto document = read(GetParam().bytes);
    // Each file must be read within one second; a failed read already fails the test inside read.
    EXPECT_LT(clock.elapsed(), 1000);
    const QString text = document->toPlainText();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(GetParam().starts))) << text.left(80).toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(GetParam().ends))) << text.right(80).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, RtfHostile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
