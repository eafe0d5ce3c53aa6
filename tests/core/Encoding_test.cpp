/*
 * Checks how text is recognised as UTF-8 or Windows-1252 and converted between them. Detection is
 * strict: one malformed sequence makes the whole text Windows-1252, while empty and plain ASCII
 * text counts as UTF-8. Single characters are tested over their full range, and long texts are
 * built to meet both the fast path for ASCII runs and the step from it to other bytes.
 */
#include "core/Encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {
struct DetectCase {
    const char* name;
    std::string bytes;
    TextEncoding expected;
};

// The overlong cases spell a character in more bytes than it needs: C0 AF would decode to "/",
// which is the single byte 2F. ED A0 80 would be U+D800, a surrogate, and F4 90 80 80 would be
// U+110000, one past the last character.
const std::array detectCases = {
    DetectCase{"empty", "", TextEncoding::Utf8},
    DetectCase{"ascii", "Psalm 118:24\r\n", TextEncoding::Utf8},
    DetectCase{"two bytes", "caf\xC3\xA9", TextEncoding::Utf8},
    DetectCase{"three bytes", "\xE2\x82\xAC", TextEncoding::Utf8},
    DetectCase{"four bytes", "\xF0\x9F\x98\x80", TextEncoding::Utf8},
    DetectCase{"largest", "\xF4\x8F\xBF\xBF", TextEncoding::Utf8},
    DetectCase{"last before surrogates", "\xED\x9F\xBF", TextEncoding::Utf8},
    DetectCase{"nul byte", std::string("a\0b", 3), TextEncoding::Utf8},
    DetectCase{"lone 1252 byte", "caf\xE9", TextEncoding::Windows1252},
    DetectCase{"lone continuation", "\x80", TextEncoding::Windows1252},
    DetectCase{"overlong slash", "\xC0\xAF", TextEncoding::Windows1252},
    DetectCase{"overlong C1", "\xC1\xBF", TextEncoding::Windows1252},
    DetectCase{"overlong three", "\xE0\x80\xAF", TextEncoding::Windows1252},
    DetectCase{"overlong four", "\xF0\x8F\xBF\xBF", TextEncoding::Windows1252},
    DetectCase{"surrogate", "\xED\xA0\x80", TextEncoding::Windows1252},
    DetectCase{"above U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1252},
    DetectCase{"F5 lead", "\xF5\x80\x80\x80", TextEncoding::Windows1252},
    DetectCase{"FF byte", "\xFF", TextEncoding::Windows1252},
    DetectCase{"cut short at end", "ab\xE2\x82", TextEncoding::Windows1252},
    DetectCase{"ascii after lead", "\xC3" "a", TextEncoding::Windows1252},
};

std::string allBytes()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap to 0 and never reach 256.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// ASCII bytes of every value from 0x00 to 0x7F, run long.
std::string asciiRun(std::size_t length)
{
    // 37 and 128 share no factor, so the values 0, 37, 74, 111, 20 and so on pass through all 128
    // before one repeats.
    std::string run;
    for (std::size_t i = 0; i < length; ++i)
        run += static_cast<char>(i * 37 % 0x80);
    return run;
}

// Runs of 0..40 ASCII bytes, each followed by one byte from 0x80..0xFF.
std::string mixedWindows1252Text(std::size_t runs)
{
    // The seed is constant and the standard defines this generator's output, so the text is the
    // same on each run and platform. The remainders are taken directly because the results of the
    // library's distributions may differ between implementations.
    std::mt19937 random(1997);
    std::string text;
    for (std::size_t i = 0; i < runs; ++i) {
        text += asciiRun(random() % 41);
        text += static_cast<char>(0x80 + random() % 0x80);
    }
    return text;
}
}

TEST(Encoding, DetectsStrictUtf8)
{
    for (const auto& c : detectCases)
        EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.name;
}

TEST(Encoding, EveryWindows1252ByteRoundTrips)
{
    const std::string bytes = allBytes();
    EXPECT_EQ(DetectEncoding(Windows1252ToUtf8(bytes)), TextEncoding::Utf8);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(Windows1252Byte(Windows1252Char(static_cast<unsigned char>(b))), static_cast<char>(b)) << b;
}

TEST(Encoding, MapsTheCodePage)
{
    EXPECT_EQ(Windows1252ToUtf8("\x80\x93\x94\xE9\x9F"), "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xC3\xA9\xC5\xB8");
    // These five bytes have no character in the code page. Each maps to the control character of
    // the same number, 0x81 to U+0081, so that it can still be turned back into its byte.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

// Byte 0x80 is the euro sign, so U+0080 can't simply be passed through by number, and U+0100 cut
// to eight bits would turn into a NUL.
TEST(Encoding, UnmappableBecomesQuestionMark)
{
    // U+0080 is a C1 control the code page has no byte for; U+4E2D and U+1F600 are beyond it.
    for (const char32_t c : {U'\u0080', U'\u4E2D', U'\U0001F600', U'\u0100'})
        EXPECT_EQ(Windows1252Byte(c), '?') << std::uint32_t(c);
}

// Every character's UTF-8 reads back as that character, in the fewest bytes.
TEST(Encoding, EveryCharacterRoundTripsThroughUtf8)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters, and strict UTF-8 has no form for them.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        char utf8[4];
        // WriteUtf8 returns the position after the last byte written, so the difference is the
        // length. U+20AC, for example, lies between 0x800 and 0x10000 and takes three bytes.
        const std::size_t length = static_cast<std::size_t>(WriteUtf8(c, utf8) - utf8);
        const Utf8Char read = DecodeUtf8Char(std::string_view(utf8, length), 0);
        ASSERT_EQ(read.c, c);
        ASSERT_EQ(read.length, length);
        ASSERT_EQ(length, c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u);
    }
}

TEST(Encoding, DecodesByDetectedEncoding)
{
    EXPECT_EQ(DecodeToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(DecodeToUtf8("caf\xE9"), "caf\xC3\xA9");
}

// A non-ASCII character after a run of every length up to 40 lands on each place in an
// eight-byte word, and the tails take the rest of the text through both whole words and single bytes.
TEST(Encoding, AsciiRunsEndAtAnyByte)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string run = asciiRun(length);
        // The longest tail has 20 bytes, two whole words and four single bytes. Runs that aren't
        // empty begin with a NUL, so the texts must be joined as std::string to keep their length.
        for (const std::string tail : {"", "z", "0123456789abcdefghij"}) {
            EXPECT_EQ(DetectEncoding(run + "\xC3\xA9" + tail), TextEncoding::Utf8) << length;
            EXPECT_EQ(DetectEncoding(run + "\xE9" + tail), TextEncoding::Windows1252) << length;
            EXPECT_EQ(Windows1252ToUtf8(run + "\xE9" + tail), run + "\xC3\xA9" + tail) << length;
        }
        EXPECT_EQ(DetectEncoding(run), TextEncoding::Utf8) << length;
        EXPECT_EQ(DetectEncoding(run + "\xE2\x82"), TextEncoding::Windows1252) << length;
    }
}

TEST(Encoding, LongTextConvertsLikeItsBytesOneByOne)
{
    const std::string bytes = mixedWindows1252Text(5000);
    std::string expected;
    // Converting each byte alone gives a reference that no word-sized step can affect.
    for (const char byte : bytes)
        expected += Windows1252ToUtf8(std::string(1, byte));
    const std::string utf8 = Windows1252ToUtf8(bytes);
    EXPECT_EQ(utf8, expected);
    EXPECT_EQ(DetectEncoding(utf8), TextEncoding::Utf8);
    EXPECT_EQ(DecodeToUtf8(bytes), expected);
    // Text that is already UTF-8 must come back untouched; a second conversion would turn each of
    // its non-ASCII bytes into a character of its own.
    EXPECT_EQ(DecodeToUtf8(utf8), utf8);
}
