// DES: published known answers, the key's parity bits, and agreement with OpenSSL on buffers of
// many lengths (an odd number of blocks, a tail that is not a whole block).
#include "sfx/engine/des.h"
#include "sfx_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace corvalen::sfx::testing {
namespace {

std::uint64_t hex64(const char* text) {
    return std::stoull(text, nullptr, 16);
}

std::array<std::uint8_t, 8> keyBytes(std::uint64_t v) {
    std::array<std::uint8_t, 8> key{};
    for (int i = 0; i < 8; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
    return key;
}

std::array<std::uint8_t, 8> keyBytes(const char* hex) {
    return keyBytes(hex64(hex));
}

TEST(DesCipher, PublishedVectors) {
    struct Vector {
        const char *key, *plain, *cipher;
    };
    const Vector vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"}, // "Now is t"
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0123456789ABCDEF", "0123456789ABCDE7", "C95744256A5ED31D"},
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"}, // variable-plaintext table
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"}, // variable-key table
        // The NBS substitution-table test: between them these reach every entry of every S-box.
        {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "7A389D10354BD271"},
        {"07A1133E4A0B2686", "0248D43806F67172", "868EBB51CAB4599A"},
        {"3849674C2602319E", "51454B582DDF440A", "7178876E01F19B2A"},
        {"04B915BA43FEB5B6", "42FD443059577FA2", "AF37FB421F8C4095"},
        {"0113B970FD34F2CE", "059B5E0851CF143A", "86A560F10EC6D85B"},
        {"0170F175468FB5E6", "0756D8E0774761D2", "0CD3DA020021DC09"},
        {"43297FAD38E373FE", "762514B829BF486A", "EA676B2CB7DB2B7A"},
        {"07A7137045DA2A16", "3BDD119049372802", "DFD64A815CAF1A0F"},
        {"04689104C2FD3B2F", "26955F6835AF609A", "5C513C9C4886C088"},
        {"37D06BB516CB7546", "164D5E404F275232", "0A2AEEAE3FF4AB77"},
        {"1F08260D1AC2465E", "6B056E18759F5CCA", "EF1BF03E5DFA575A"},
        {"584023641ABA6176", "004BD6EF09176062", "88BF0DB6D70DEE56"},
        {"025816164629B007", "480D39006EE762F2", "A1F9915541020B56"},
        {"49793EBC79B3258F", "437540C8698F3CFA", "6FBF1CAFCFFD0556"},
        {"4FB05E1515AB73A7", "072D43A077075292", "2F22E49BAB7CA1AC"},
        {"49E95D6D4CA229BF", "02FE55778117F12A", "5A6B612CC26CCE4A"},
        {"018310DC409B26D6", "1D9D5C5018F728C2", "5F4C038ED12B2E41"},
        {"1C587F1C13924FEF", "305532286D6F295A", "63FAC0D034D9F793"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key);
        const Des des(keyBytes(v.key));
        EXPECT_EQ(des.encipherBlock(hex64(v.plain)), hex64(v.cipher));
        EXPECT_EQ(des.decipherBlock(hex64(v.cipher)), hex64(v.plain));
    }
}

// Rivest's iterated test: each value is the key and the block of the next step, enciphering and
// deciphering by turns. A fault anywhere in the cipher or the key schedule carries to the end.
TEST(DesCipher, IteratedValuesReachThePublishedEnd) {
    std::uint64_t x = 0x9474B8E8C73BCA7D;
    for (int i = 0; i < 16; ++i) {
        const Des des(keyBytes(x));
        x = i % 2 == 0 ? des.encipherBlock(x) : des.decipherBlock(x);
    }
    EXPECT_EQ(x, 0x1B1A2DDB4C642438u);
}

TEST(DesCipher, ParityBitsAreIgnored) {
    const Des des(keyBytes("133457799BBCDFF1"));
    const Des flipped(keyBytes("123556789ABDDEF0")); // every byte's lowest bit changed
    EXPECT_EQ(flipped.encipherBlock(0x0123456789ABCDEF), des.encipherBlock(0x0123456789ABCDEF));
}

bool opensslHasDes() {
    return std::system("openssl enc -des-ecb -provider legacy -provider default -K 0000000000000000 -nopad "
                       "-in /dev/null -out /dev/null 2>/dev/null") == 0;
}

// Buffers run through the block loop in several shapes: one block, an odd number (the last block
// goes alone), an even number, and lengths with a tail shorter than a block, which stays as it is.
TEST(DesCipher, BuffersAgreeWithOpenSsl) {
    if (!opensslHasDes())
        GTEST_SKIP() << "openssl has no legacy provider with DES";
    ScratchFolder dir;
    std::mt19937 random(73);
    const std::string key = "A1B2C3D4E5F60718";
    for (std::size_t length : {8u, 24u, 4096u, 40008u, 13u, 4099u}) {
        SCOPED_TRACE(length);
        Bytes plain(length);
        for (auto& b : plain)
            b = static_cast<std::uint8_t>(random());
        const std::size_t whole = length / kDesBlock * kDesBlock;
        writeBytes(dir / "plain", Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(whole)));
        const std::string command = "openssl enc -e -des-ecb -provider legacy -provider default -nopad -K " +
                                    key + " -in '" + (dir / "plain").string() + "' -out '" +
                                    (dir / "cipher").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Bytes expected = readBytes(dir / "cipher");
        expected.insert(expected.end(), plain.begin() + static_cast<std::ptrdiff_t>(whole), plain.end());

        const Des des(keyBytes(key.c_str()));
        Bytes ours = plain;
        des.encipher(ours);
        EXPECT_EQ(ours, expected);
        des.decipher(ours);
        EXPECT_EQ(ours, plain);
    }
}

} // namespace
} // namespace corvalen::sfx::testing
