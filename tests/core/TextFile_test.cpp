#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace {
struct LineEndCase {
    const char* name;
    const char* bytes;
    const char* text;
};

const std::array lineEndCases = {
    LineEndCase{"crlf", "a\r\nb\r\n", "a\nb\n"},
    LineEndCase{"lone lf", "a\nb", "a\nb"},
    LineEndCase{"lone cr", "a\rb\r", "a\nb\n"},
    LineEndCase{"cr cr lf", "a\r\r\nb", "a\n\nb"},
    LineEndCase{"lf cr", "a\n\rb", "a\n\nb"},
    LineEndCase{"mixed", "1\r\n2\r3\n4", "1\n2\n3\n4"},
    LineEndCase{"no line end", "abc", "abc"},
    LineEndCase{"empty", "", ""},
    LineEndCase{"only cr", "\r", "\n"},
};

// The line-end rules one byte at a time, to hold the fast versions to.
std::string lineEndsToLfByteByByte(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += bytes[i] == '\r' ? '\n' : bytes[i];
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return text;
}

std::string lfToCrLfByteByByte(std::string_view text)
{
    std::string bytes;
    for (const char c : text)
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return bytes;
}

constexpr std::array<std::string_view, 5> lineEnds = {"\r", "\n", "\r\n", "\n\r", "\r\r\n"};

// Lines of 0..40 bytes, some with a high byte, each ended by one of the line ends above.
std::string mixedLines(std::size_t lines)
{
    std::mt19937 random(1997);
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        bytes += std::string(random() % 41, 'x');
        if (random() % 4 == 0)
            bytes += '\xE9';
        bytes += lineEnds[random() % lineEnds.size()];
    }
    return bytes;
}

struct NameCase {
    const char* name;
    const char* fileName;
    const char* bare;
    const char* tmp;
};

const std::array nameCases = {
    NameCase{"plain", "Verse.txt", "Verse.txt", "Verse.tmp"},
    NameCase{"two dots", "my.verses.txt", "my.verses.txt", "my.verses.tmp"},
    NameCase{"dot in folder only", "/data.d/README", "README", "/data.d/README.tmp"},
    NameCase{"empty", "", "", ".tmp"},
    NameCase{"no extension", "Verse", "Verse", "Verse.tmp"},
    NameCase{"folder and extension", "/home/u/Verse.txt", "Verse.txt", "/home/u/Verse.tmp"},
    NameCase{"trailing dot", "Verse.", "Verse.", "Verse.tmp"},
    NameCase{"trailing slash", "/data/", "", "/data/.tmp"},
    NameCase{"hidden file", "/home/u/.verses", ".verses", "/home/u/.tmp"},
    NameCase{"backslash is a name character", "C:\\Data.d\\README", "C:\\Data.d\\README", "C:\\Data.tmp"},
};
}

TEST(TextFile, EachLineEndBecomesOneLf)
{
    for (const auto& c : lineEndCases)
        EXPECT_EQ(LineEndsToLf(c.bytes), c.text) << c.name;
}

TEST(TextFile, SavesCrLfBetweenLinesOnly)
{
    EXPECT_EQ(LfToCrLf("a\nb"), "a\r\nb");
    EXPECT_EQ(LfToCrLf("a\n\nb\n"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(LfToCrLf(""), "");
    const std::string crlfFile = "[0101]\r\nLine \xE9\r\n[end]\r\n";
    EXPECT_EQ(LfToCrLf(LineEndsToLf(crlfFile)), crlfFile);
}

TEST(TextFile, LineEndsAfterRunsOfAnyLength)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string run(length, 'x');
        for (const std::string_view end : lineEnds) {
            for (const std::string tail : {"", "y", "0123456789abcdefghij"}) {
                const std::string bytes = run + std::string(end) + tail;
                EXPECT_EQ(LineEndsToLf(bytes), lineEndsToLfByteByByte(bytes)) << length << " " << bytes;
                EXPECT_EQ(LfToCrLf(bytes), lfToCrLfByteByByte(bytes)) << length << " " << bytes;
            }
        }
    }
}

TEST(TextFile, LongTextKeepsTheLineEndRules)
{
    const std::string bytes = mixedLines(5000);
    const std::string text = LineEndsToLf(bytes);
    EXPECT_EQ(text, lineEndsToLfByteByByte(bytes));
    EXPECT_EQ(LfToCrLf(text), lfToCrLfByteByByte(text));
    EXPECT_EQ(LfToCrLf(bytes), lfToCrLfByteByByte(bytes));
}

TEST(TextFile, NameRules)
{
    for (const auto& c : nameCases) {
        EXPECT_EQ(BareFileName(c.fileName), c.bare) << c.name;
        EXPECT_EQ(ChangeFileExt(c.fileName, ".tmp"), c.tmp) << c.name;
    }
    EXPECT_EQ(ChangeFileExt("Verse.tmp", ".bak"), "Verse.bak");
}

struct CodecCase {
    const char* name;
    std::string_view bytes;
    std::string_view text;
    TextEncoding encoding;
    std::string_view saved;   // the text written back unchanged
};

// The editor's reading and writing of a whole file, one home for both directions.
TEST(TextFile, DecodesAFileAndEncodesItBackInItsOwnEncoding)
{
    const std::array cases{
        CodecCase{"UTF-8, CR LF", "caf\xC3\xA9\r\nline\r\n", "caf\xC3\xA9\nline\n", TextEncoding::Utf8,
                  "caf\xC3\xA9\r\nline\r\n"},
        CodecCase{"Windows-1252, CR LF", "caf\xE9\r\n\x93q\x94", "caf\xC3\xA9\n\xE2\x80\x9Cq\xE2\x80\x9D",
                  TextEncoding::Windows1252, "caf\xE9\r\n\x93q\x94"},
        CodecCase{"lone LF and lone CR", "a\nb\rc", "a\nb\nc", TextEncoding::Utf8, "a\r\nb\r\nc"},
        CodecCase{"byte-order mark kept", "\xEF\xBB\xBFx\r\n", "\xEF\xBB\xBFx\n", TextEncoding::Utf8,
                  "\xEF\xBB\xBFx\r\n"},
        CodecCase{"NUL bytes are text", std::string_view("a\0b", 3), std::string_view("a\0b", 3),
                  TextEncoding::Utf8, std::string_view("a\0b", 3)},
        CodecCase{"empty", "", "", TextEncoding::Utf8, ""},
    };
    for (const CodecCase& c : cases) {
        const TextFileText loaded = DecodeTextFile(c.bytes);
        EXPECT_EQ(loaded.text, c.text) << c.name;
        EXPECT_EQ(loaded.encoding, c.encoding) << c.name;
        EXPECT_EQ(EncodeTextFile(loaded.text, loaded.encoding), c.saved) << c.name;
    }
    EXPECT_EQ(EncodeTextFile("\xE2\x82\xAC \xE4\xB8\x80", TextEncoding::Windows1252), "\x80 ?")
        << "a character Windows-1252 cannot hold";
}
