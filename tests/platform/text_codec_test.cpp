/*
 * Checks the Windows-1252 conversion both ways. Every one of the 256 bytes decodes to exactly one
 * character and encodes back to the same byte. The 0x80–0x9F range decodes to the listed code
 * points, and five of its bytes keep their own value. Characters the code page lacks encode as
 * '?'.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace corvalen::platform {
namespace {

TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = fromWindows1252(all);
    // The size must be one character per byte. A dropped or multi-character byte would shift
    // everything after it and spoil the round trip below.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Windows1252, HighControlRangeMapsToItsPrintedCharacters) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {{0x80, 0x20AC},
                          {0x82, 0x201A},
                          {0x8A, 0x0160},
                          {0x91, 0x2018},
                          {0x93, 0x201C},
                          {0x96, 0x2013},
                          {0x99, 0x2122},
                          {0x9F, 0x0178},
                          // the five bytes with no character keep their own value
                          {0x81, 0x0081},
                          {0x8D, 0x008D},
                          {0x8F, 0x008F},
                          {0x90, 0x0090},
                          {0x9D, 0x009D}};
    for (const Case& c : cases) {
        const char byte = static_cast<char>(c.byte);
        const QString text = fromWindows1252(QByteArrayView(&byte, 1));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), c.unicode) << std::hex << int(c.byte);
        EXPECT_EQ(toWindows1252(QString(QChar(c.unicode))), QByteArray(1, byte)) << std::hex << int(c.byte);
    }
    // A byte above 0x9F decodes to the code point of the same value.
    EXPECT_EQ(fromWindows1252("\xe9"), QString(QChar(0xE9)));
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // U+0100 and U+4E2D each become a single '?', so the letters around them keep their places.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("A\u0100B\u4e2dC")), QByteArray("A?B?C"));
}

} // namespace
} // namespace corvalen::platform
