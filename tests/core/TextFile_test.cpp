/*
 * Checks how a text file's bytes become UTF-16 text with plain line feeds, and how that text
 * becomes bytes again with CR LF. Tables of small cases spell out the expected results, including
 * whether a file survives an unchanged save. For long or shifted input the expected result comes
 * from two slow reference functions, which walk one character at a time and are compared with the
 * real decoder and encoder. Further tests cover output through a sink that can refuse a piece, and
 * the rules for file names and extensions.
 */
#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {
// The rules one byte and one unit at a time, to hold the word-at-a-time versions to.
std::u16string decodeByteByByte(std::string_view bytes)
{
    // The encoding is settled once from all the bytes, so one byte that is not valid UTF-8 turns
    // the whole text into Windows-1252.
    const TextEncoding encoding = DetectEncoding(bytes);
    std::u16string text;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte == '\r' || byte == '\n') {
            text += u'\n';
            // CR LF is consumed as one line end, while a CR followed by anything else, or by the
            // end of the bytes, counts alone: "\r\r\n" gives two line feeds.
            pos += byte == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
            continue;
        }
        const Utf8Char c = encoding == TextEncoding::Utf8 ? DecodeUtf8Char(bytes, pos) : Utf8Char{Windows1252Char(byte), 1};
        pos += c.length;
        // The paragraph separator and the two frame marks become line ends too. A save writes CR
        // LF for them, which is why loadCases expects no round trip there.
        if (c.c == 0x2029 || c.c == 0xFDD0 || c.c == 0xFDD1)
            text += u'\n';
        else if (c.c >= 0x10000)
            text += {char16_t(0xD800 + ((c.c - 0x10000) >> 10)), char16_t(0xDC00 + (c.c & 0x3FF))};
        else
            text += char16_t(c.c);
    }
    return text;
}

std::string encodeUnitByUnit(std::u16string_view text, TextEncoding encoding)
{
    std::string bytes;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        char32_t c = text[pos];
        if (c == u'\n' || c == u'\u2029') {
            bytes += "\r\n";
            continue;
        }
        // A high half joins only with a low half right after it, and ++pos then skips that second
        // unit. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A half without its partner
        // becomes one question mark.
        if (c >= 0xD800 && c <= 0xDBFF && pos + 1 < text.size() && text[pos + 1] >= 0xDC00 && text[pos + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++pos] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = U'?';
        char utf8[4];
        if (encoding == TextEncoding::Utf8)
            bytes.append(utf8, WriteUtf8(c, utf8));
        else
            bytes += Windows1252Byte(c);
    }
    return bytes;
}

struct LoadCase {
    const char* name;
    // The sv suffix keeps the length of the literal, so a case may hold NUL bytes; a plain literal
    // would end at the first one.
    std::string_view bytes;
    std::u16string_view text;
    TextEncoding encoding;
    bool roundTrips;   // a save of the text unchanged gives these very bytes back
};

// What a load makes of a file, and whether saving it unchanged may write the file's own bytes.
const std::array loadCases = {
    LoadCase{"CR LF", "a\r\nb\r\n"sv, u"a\nb\n", TextEncoding::Utf8, true},
    LoadCase{"no line end after the last line", "a\r\nb"sv, u"a\nb", TextEncoding::Utf8, true},
    LoadCase{"no line end at all", "abc"sv, u"abc", TextEncoding::Utf8, true},
    LoadCase{"empty", ""sv, u"", TextEncoding::Utf8, true},
    LoadCase{"only CR LF", "\r\n\r\n"sv, u"\n\n", TextEncoding::Utf8, true},
    LoadCase{"byte-order mark", "\xEF\xBB\xBFx\r\n"sv, u"\uFEFFx\n", TextEncoding::Utf8, true},
    LoadCase{"reversed byte-order mark", "\xEF\xBF\xBEx"sv, u"\uFFFEx", TextEncoding::Utf8, true},
    LoadCase{"NUL bytes", "a\0b\r\n\0"sv, u"a\0b\n\0"sv, TextEncoding::Utf8, true},
    LoadCase{"line separator stays in its line", "a\xE2\x80\xA8" "b"sv, u"a\u2028b", TextEncoding::Utf8, true},
    LoadCase{"four-byte character", "\xF0\x9F\x98\x80\r\n"sv, u"\U0001F600\n", TextEncoding::Utf8, true},
    LoadCase{"Ctrl-Z is text", "a\x1A" "b"sv, u"a\x1A" u"b", TextEncoding::Utf8, true},
    LoadCase{"Windows-1252", "caf\xE9\r\n\x93q\x94"sv, u"caf\u00E9\n\u201Cq\u201D", TextEncoding::Windows1252, true},
    LoadCase{"Windows-1252 undefined bytes", "\x81\x8D\x8F\x90\x9D"sv, u"\u0081\u008D\u008F\u0090\u009D",
             TextEncoding::Windows1252, true},
    LoadCase{"a paragraph separator's bytes in Windows-1252", "\xE9\xE2\x80\xA9"sv, u"\u00E9\u00E2\u20AC\u00A9",
             TextEncoding::Windows1252, true},
    LoadCase{"lone LF", "a\nb"sv, u"a\nb", TextEncoding::Utf8, false},
    LoadCase{"lone CR", "a\rb\r"sv, u"a\nb\n", TextEncoding::Utf8, false},
    LoadCase{"CR CR LF", "a\r\r\nb"sv, u"a\n\nb", TextEncoding::Utf8, false},
    LoadCase{"LF CR", "a\n\rb"sv, u"a\n\nb", TextEncoding::Utf8, false},
    LoadCase{"only CR", "\r"sv, u"\n", TextEncoding::Utf8, false},
    LoadCase{"one lone LF among CR LF", "1\r\n2\n3\r\n"sv, u"1\n2\n3\n", TextEncoding::Utf8, false},
    LoadCase{"lone LF in Windows-1252", "\xE9\n"sv, u"\u00E9\n", TextEncoding::Windows1252, false},
    LoadCase{"paragraph separator", "a\xE2\x80\xA9" "b\r\n"sv, u"a\nb\n", TextEncoding::Utf8, false},
    LoadCase{"frame marks", "a\xEF\xB7\x90" "b\xEF\xB7\x91" "c"sv, u"a\nb\nc", TextEncoding::Utf8, false},
};

// One file name with what BareFileName should return for it and what ChangeFileExt should return
// when given ".tmp".
struct NameCase {
    const char* name;
    const char* fileName;
    const char* bare;
    const char* tmp;
};

// The extension starts at the last dot after the last slash, and without such a dot the new one is
// appended. A leading dot counts as well, so ".verses" becomes ".tmp". As a backslash does not
// separate folders, the dot in "C:\\Data.d\\README" is the one that is cut at.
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

// Line ends first: mixedLines draws from them.
constexpr std::array<std::string_view, 9> specials = {
    "\r", "\n", "\r\n", "\r\r\n", "\xC3\xA9", "\xE2\x80\xA9", "\xF0\x9F\x98\x80", "\xE9", std::string_view("\0", 1),
};

// Lines of 0..40 bytes with now and then a character beyond ASCII, each ended by a line end of
// any kind.
std::string mixedLines(std::size_t lines, std::string_view accent)
{
    // A fixed seed gives the same text on every run, so a failure can be repeated.
    std::mt19937 random(1997);
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        bytes += std::string(random() % 41, 'x');
        if (random() % 4 == 0)
            bytes += accent;
        // The index 0 to 3 reaches just the line ends at the front of specials. A line ended by
        // "\r" and followed by an empty one ended by "\n" reads as a single CR LF, so the text may
        // have fewer lines than were asked for.
        bytes += specials[random() % 4];
    }
    return bytes;
}

// Collects what a save writes, and fails once it has taken the given number of pieces.
class PieceSink final : public ByteSink {
public:
    explicit PieceSink(std::size_t pieces) : m_piecesLeft(pieces) {}
    bool write(std::string_view piece) override
    {
        // The refusal comes before the append, so bytes holds exactly the pieces that were
        // accepted.
        if (m_piecesLeft == 0)
            return false;
        --m_piecesLeft;
        bytes.append(piece);
        return true;
    }
    std::string bytes;

private:
    std::size_t m_piecesLeft;
};
}

TEST(TextFile, LoadsLineEndsAndTellsWhetherTheFileComesBackAsItWas)
{
    for (const LoadCase& c : loadCases) {
        const TextFileText loaded = DecodeTextFile(c.bytes);
        EXPECT_EQ(loaded.text, c.text) << c.name;
        EXPECT_EQ(loaded.facts.encoding, c.encoding) << c.name;
        EXPECT_EQ(loaded.facts.roundTrips, c.roundTrips) << c.name;
        // Comparing with the flag tests both directions: where roundTrips is false the saved bytes
        // must really differ, as "a\nb" does when it comes back as "a\r\nb".
        EXPECT_EQ(EncodeTextFile(loaded.text, loaded.facts.encoding) == c.bytes, c.roundTrips) << c.name;
    }
}

TEST(TextFile, SavesCrLfBetweenLinesAndNothingElse)
{
    EXPECT_EQ(EncodeTextFile(u"a\nb", TextEncoding::Utf8), "a\r\nb");
    EXPECT_EQ(EncodeTextFile(u"a\u2029\u2029b\n", TextEncoding::Utf8), "a\r\n\r\nb\r\n") << "the document's separator";
    EXPECT_EQ(EncodeTextFile(u"", TextEncoding::Utf8), "");
    EXPECT_EQ(EncodeTextFile(u"\u20AC \u4E00 \U0001F600", TextEncoding::Utf8), "\xE2\x82\xAC \xE4\xB8\x80 \xF0\x9F\x98\x80");
    // The euro sign has byte 0x80 in Windows-1252, so U+0080 has no byte left and becomes a
    // question mark. The emoji is two units but gives a single mark.
    EXPECT_EQ(EncodeTextFile(u"\u20AC \u4E00 \U0001F600 \u0080", TextEncoding::Windows1252), "\x80 ? ? ?")
        << "characters Windows-1252 cannot hold";
    // Neither 0xD800 before 'b' nor 0xDC00 before 0xD83D forms a pair, and the last half has
    // nothing after it. The array has no terminator, hence the explicit length of 5.
    const char16_t halves[] = {u'a', 0xD800, u'b', 0xDC00, 0xD83D};
    EXPECT_EQ(EncodeTextFile(std::u16string_view(halves, 5), TextEncoding::Utf8), "a?b??");
    EXPECT_EQ(EncodeTextFile(std::u16string_view(halves, 5), TextEncoding::Windows1252), "a?b??");
}

// A special byte after a run of every length up to 40 lands on each place in a word, and the tails
// take the rest through both whole words and single bytes.
TEST(TextFile, RunsEndAtAnyByte)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string run;
        for (std::size_t i = 0; i < length; ++i)
            run += static_cast<char>(0x20 + i * 37 % 0x5F);
        for (const std::string_view special : specials) {
            for (const std::string tail : {"", "y", "0123456789abcdefghij"}) {
                const std::string bytes = run + std::string(special) + tail;
                const TextFileText loaded = DecodeTextFile(bytes);
                ASSERT_EQ(loaded.text, decodeByteByByte(bytes)) << length << " " << bytes;
                // Both encodings are tried whatever the bytes were loaded as, so Windows-1252
                // output also meets characters it cannot hold.
                for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252})
                    ASSERT_EQ(EncodeTextFile(loaded.text, encoding), encodeUnitByUnit(loaded.text, encoding)) << length;
            }
        }
    }
}

TEST(TextFile, LongTextKeepsTheRules)
{
    // The first accent is valid UTF-8 and the second is not, so the same lines are decoded once in
    // each encoding.
    for (const std::string_view accent : {"\xC3\xA9"sv, "\xE9"sv}) {
        const std::string bytes = mixedLines(20000, accent);
        const TextFileText loaded = DecodeTextFile(bytes);
        // Compared whole rather than printed: the texts run to a megabyte.
        EXPECT_TRUE(loaded.text == decodeByteByByte(bytes)) << accent;
        // The reference is the other encoder and not the original bytes, because the mixed line
        // ends all come out as CR LF.
        EXPECT_TRUE(EncodeTextFile(loaded.text, loaded.facts.encoding) == encodeUnitByUnit(loaded.text, loaded.facts.encoding))
            << accent;
    }
}

// A save goes out in pieces: with a pair of surrogates and a line end in every four units, and the
// text shifted by one to three, each comes to lie across the end of a piece.
TEST(TextFile, PiecesNeverSplitACharacterOrALineEnd)
{
    // If a pair were cut, each half would be encoded alone and the emoji would come out as two
    // question marks.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        std::u16string text(shift, u'a');
        while (text.size() < 300000)
            text += u"x\U0001F600\n";
        for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252})
            EXPECT_TRUE(EncodeTextFile(text, encoding) == encodeUnitByUnit(text, encoding)) << shift;
    }
}

TEST(TextFile, DecodesIntoRoomOfOneUnitAByte)
{
    const std::string bytes = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\r\n";
    // One unit for each byte is always enough: four UTF-8 bytes make at most two units, and CR LF
    // makes one. Here 10 bytes fill 5 units, and facts.length tells where the text ends and the
    // leftover '#' filling begins.
    std::u16string room(bytes.size(), u'#');
    const TextFileFacts facts = DecodeTextFile(bytes, room);
    EXPECT_EQ(room.substr(0, facts.length), u"\U0001F600\U0001F600\n");
}

TEST(TextFile, SaveGoesOutInPiecesAndStopsAtTheFirstThatFails)
{
    const std::u16string text(300000, u'x');
    PieceSink all(100);
    EXPECT_TRUE(EncodeTextFile(text, TextEncoding::Utf8, all));
    EXPECT_EQ(all.bytes, std::string(300000, 'x'));
    // The text must stay longer than one piece: were it to fit, this sink would accept it all and
    // the save would succeed.
    PieceSink one(1);
    EXPECT_FALSE(EncodeTextFile(text, TextEncoding::Utf8, one));
    EXPECT_LT(one.bytes.size(), all.bytes.size());
}

TEST(TextFile, NameRules)
{
    for (const auto& c : nameCases) {
        EXPECT_EQ(BareFileName(c.fileName), c.bare) << c.name;
        EXPECT_EQ(ChangeFileExt(c.fileName, ".tmp"), c.tmp) << c.name;
    }
    // The new extension brings its own dot, and an existing one is replaced, not added to.
    EXPECT_EQ(ChangeFileExt("Verse.tmp", ".bak"), "Verse.bak");
}
