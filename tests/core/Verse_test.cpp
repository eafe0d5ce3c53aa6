/*
 * Feeds small texts to the verse lookup and compares the lines that come back, first from memory
 * and then from real files, pipes and devices. One table of texts with their expected lines serves
 * three tests: a plain lookup, a lookup with many block sizes with and without line counting, and
 * a copy that starts at an offset from a key scan. Later tests drive the scanner step by step to
 * pin its line numbers, its line bound and its handling of Ctrl-Z. The last ones cover how a date
 * becomes a key and how one index serves several lookups.
 */
#include "core/Verse.h"
#include "core/VerseIndex.h"

#include "core/Clock.h"
#include "core/DayKey.h"
#include "core/VerseScanner.h"

#include "TempFolder.h"
#include "tests/common/Stuck.h"
#include "tests/common/MemorySource.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {
using namespace std::string_literals;

using Lines = VerseScanner::Lines;

// Builds a new source and scanner for each call, so no position or count carries over from one
// lookup to the next. With the default Uncounted the result has 0 as its line numbers; pass
// Counted when a test looks at keyLine or endLine.
VerseLookup lookUp(std::string_view bytes, std::string_view key, Lines lines = Lines::Uncounted,
                   std::size_t blockSize = VerseScanner::DefaultBlockSize)
{
    MemorySource source(bytes);
    VerseScanner scanner(source, lines, blockSize);
    return FindVerse(scanner, key);
}

struct LookupCase {
    const char* name;
    std::string file;
    const char* key;
    // An empty list and a list with one empty string are different answers. A missing key gives
    // {""}, while a key with [end] right after it gives {}.
    VerseLines shown;
};

// Must stay above the table: both are set up at run time in the order of their definitions, and
// one case copies this string.
const std::string longLine(1000, 'x');

// A CR ends a line and takes an LF right after it along; an LF on its own is text. So in
// "[0101]\r\r\nverse" the first CR ends the key line, the CR LF after it ends an empty line, and
// the result is "" and "verse". When adding a case, mind that a \x escape swallows every hex digit
// after it: "\x1Ao" works because o is none, but "\x1Ab" would be read as one longer number.
const std::array lookupCases{
    LookupCase{"one verse line, CR LF", "[0101]\r\nverse\r\n[end]\r\n", "[0101]", {"verse"}},
    LookupCase{"missing key shows one empty line", "[0101]\r\nverse\r\n[end]\r\n", "[0102]", {""}},
    LookupCase{"empty file shows one empty line", "", "[0101]", {""}},
    LookupCase{"lone CR ends lines", "Title\r[0101]\rverse\r[end]\r", "[0101]", {"verse"}},
    LookupCase{"CR CR LF gives an empty first line", "[0101]\r\r\nverse\r\n[end]\r\n", "[0101]", {"", "verse"}},
    LookupCase{"LF-only file is one line", "Title\n[0101]\nverse\n[end]\n", "[0101]", {""}},
    LookupCase{"LF without CR is text", "[0101]\r\none\ntwo\r\n[end]\r\n", "[0101]", {"one\ntwo"}},
    LookupCase{"Ctrl-Z hides what follows", "[0101]\r\na\r\n[end]\r\n\x1A[0102]\r\nb\r\n[end]\r\n", "[0102]", {""}},
    LookupCase{"Ctrl-Z ends a verse that runs across it", "[0101]\r\none\r\ntw\x1Ao\r\n[end]\r\n", "[0101]",
               {"one", "tw"}},
    LookupCase{"key on the first line found at the first byte", "[0101]\r\nv\r\n[end]", "[0101]", {"v"}},
    LookupCase{"blank before a key on the first line", " [0101]\r\nv\r\n[end]", "[0101]", {""}},
    LookupCase{"tab before a key on the first line", "\t[0101]\r\nv\r\n[end]", "[0101]", {""}},
    LookupCase{"byte-order mark before the first key", "\xEF\xBB\xBF[0101]\r\nv\r\n[end]", "[0101]", {""}},
    LookupCase{"indented key on a later line", "Title\r\n \t [0101]\r\nv\r\n[end]", "[0101]", {"v"}},
    LookupCase{"trailing blank after the key", "[0101] \r\nv\r\n[end]", "[0101]", {""}},
    LookupCase{"key is matched with case", "Title\r\nabc\r\nv\r\n[end]", "ABC", {""}},
    LookupCase{"first verse line kept as stored, later lines trimmed", "[0101]\r\n   one\r\n   two\r\n[end]",
               "[0101]", {"   one", "two"}},
    LookupCase{"trailing blanks kept", "[0101]\r\none  \r\n  two \r\n[end]", "[0101]", {"one  ", "two "}},
    LookupCase{"blank line after the key is an empty first line", "[0101]\r\n\r\nverse\r\n[end]", "[0101]",
               {"", "verse"}},
    LookupCase{"blank lines further down dropped", "[0101]\r\none\r\n\r\n \t \r\n\x01\x02two\r\n[end]", "[0101]",
               {"one", "two"}},
    LookupCase{"bytes from 0x80 are not blanks", "[0101]\r\none\r\n\xA0two\r\n[end]", "[0101]", {"one", "\xA0two"}},
    LookupCase{"end right after the key gives nothing", "[0101]\r\n[end]\r\n", "[0101]", {}},
    LookupCase{"indented end right after the key is verse text", "[0101]\r\n  [end]\r\nv\r\n[end]\r\n", "[0101]",
               {"  [end]", "v"}},
    LookupCase{"indented end later ends the verse", "[0101]\r\nv\r\n   [end]\r\nw\r\n[end]\r\n", "[0101]", {"v"}},
    LookupCase{"end in capitals or with a blank is verse text", "[0101]\r\na\r\n[END]\r\n[end] \r\nb\r\n[end]",
               "[0101]", {"a", "[END]", "[end] ", "b"}},
    LookupCase{"section without end runs into the next", "[0101]\r\na\r\n[0102]\r\nb\r\n[end]\r\n", "[0101]",
               {"a", "[0102]", "b"}},
    LookupCase{"section without end runs to the end of the text", "[0101]\r\na\r\n[0102]\r\nb", "[0101]",
               {"a", "[0102]", "b"}},
    LookupCase{"a key inside a section is still found", "[0101]\r\na\r\n[0102]\r\nb\r\n[end]\r\n", "[0102]", {"b"}},
    LookupCase{"duplicate key shows the first", "[0101]\r\nfirst\r\n[end]\r\n[0101]\r\nsecond\r\n[end]", "[0101]",
               {"first"}},
    LookupCase{"key on the last line shows one empty line", "Title\r\n[0101]", "[0101]", {""}},
    LookupCase{"key with only blanks after it", "Title\r\n[0101]\r\n  \r\n", "[0101]", {"  "}},
    LookupCase{"1000-character line shown whole", "[0101]\r\n" + longLine + "\r\n[end]", "[0101]", {longLine}},
    LookupCase{"leap day key", "[0228]\r\na\r\n[end]\r\n[0229]\r\nb\r\n[end]\r\n", "[0229]", {"b"}},
    LookupCase{"key inside a line is no key line", "T\r\nTitle [0101]\r\na\r\n[end]\r\n[0101]\r\nb\r\n[end]", "[0101]",
               {"b"}},
    LookupCase{"key after blanks but no line end is inside a line", "T\r\nTitle \t[0101]\r\na\r\n[0101]\r\nb\r\n[end]",
               "[0101]", {"b"}},
    LookupCase{"key after a lone LF is inside a line", "T\r\nTitle\n[0101]\r\na\r\n[0101]\r\nb\r\n[end]", "[0101]",
               {"b"}},
    LookupCase{"key line after blank lines and blanks", "Title\r\n\r\n \r\n\t[0101]\r\nv\r\n[end]", "[0101]", {"v"}},
    LookupCase{"key with more after it is no key line", "T\r\n[0101]x\r\na\r\n[0101]\r\nb\r\n[end]", "[0101]",
               {"b"}},
    LookupCase{"key followed by a lone LF is no key line", "T\r\n[0101]\nv\r\n[end]", "[0101]", {""}},
    LookupCase{"key right before Ctrl-Z ends the text", "T\r\n[0101]\x1A\r\nv\r\n[end]", "[0101]", {""}},
};

TEST(ReadVerse, ShowsTheLinesOfTheSection)
{
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name says
    // which one it was.
    for (const LookupCase& c : lookupCases)
        EXPECT_EQ(lookUp(c.file, c.key).lines, c.shown) << c.name;
}

// Small blocks put every line, and every CR LF, across a block boundary somewhere.
TEST(ReadVerse, BlockBoundariesAndLineCountingChangeNothing)
{
    // That is 34 lookups for each case: 17 block sizes in two modes. Blocks of one byte part every
    // CR from its LF. Just the lines are compared, because the line numbers differ between the
    // modes by design.
    for (const LookupCase& c : lookupCases)
        for (std::size_t blockSize = 1; blockSize <= 17; ++blockSize)
            for (const Lines lines : {Lines::Uncounted, Lines::Counted})
                EXPECT_EQ(lookUp(c.file, c.key, lines, blockSize).lines, c.shown)
                    << c.name << ", blocks of " << blockSize;
}

// A search without line numbers takes the lines a block at a time; with them, one by one. Both
// must meet the same key line in many blocks of many sizes, wherever their ends fall.
TEST(ReadVerse, SearchOverWholeBlocksFindsWhatTheStepsFind)
{
    // The title keeps the first key off the first line, where blanks before a key would hide it;
    // every third key is indented here and must still be found.
    std::string file = "Title\r\n";
    for (int day = 1; day <= 28; ++day) {
        const std::string key = "[01" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "]";
        file += (day % 3 ? "" : " \t") + key + "\r\n";
        // Each section is filled with 60 lines that contain its own key after other text, so a
        // search that merely looks for the bytes would stop too early or in the wrong place. Every
        // eleventh line is followed by an empty line and a lone LF.
        for (int line = 0; line < 60; ++line)
            file += (line % 7 ? "  text " : "  not a key: ") + key + "\r\n" + (line % 11 ? "" : "\r\n\n");
        // Days 5, 10, 15, 20 and 25 end in a lone CR, so the key of the next day follows a CR
        // without an LF.
        file += day % 5 ? "[end]\r\n" : "[end]\r";
    }
    // The text is about 27 KB long: blocks of 64 bytes cut it more than 400 times, and one of
    // 65536 holds it whole.
    for (const std::size_t blockSize : {64u, 100u, 997u, 4096u, 65536u}) {
        // Besides four days that exist, this asks for a missing one, for a filler line, which
        // counts as a key line once its indent is skipped, and for the end mark itself.
        for (const std::string key : {"[0101]", "[0109]", "[0115]", "[0128]", "[0131]", "text [0102]", "[end]"}) {
            const VerseLookup whole = lookUp(file, key, Lines::Uncounted, blockSize);
            const VerseLookup steps = lookUp(file, key, Lines::Counted, blockSize);
            EXPECT_EQ(whole.lines, steps.lines) << key << ", blocks of " << blockSize;
            // The lines alone would not do, since a missing key also shows one empty line.
            EXPECT_EQ(whole.found, steps.found) << key << ", blocks of " << blockSize;
        }
    }
    // Fixed answers for two keys, because the comparisons above would also pass if both ways of
    // searching were wrong in the same manner.
    EXPECT_TRUE(lookUp(file, "[0128]").found);
    EXPECT_FALSE(lookUp(file, "[0131]").found);
}

// The key offsets of one scan: the copy from a key's offset shows what the whole search shows, for
// every key shape in the file and one that is missing, wherever the blocks end.
VerseLines copyAfterKey(std::string_view bytes, std::string_view key, std::size_t blockSize)
{
    MemorySource source(bytes);
    VerseScanner scanner(source, Lines::Uncounted, blockSize);
    // The offset is a plain number, so it outlives the temporary KeyOffsets it came from.
    const std::uint64_t after = KeyOffsets(scanner).after(key);
    // Missing is a marker and no position, so it has to be caught before substr, which throws for
    // a start beyond the end. The one empty line is what a search shows for a missing key.
    if (after == KeyOffsets::Missing)
        return {""};
    // The copy gets a source of its own that begins at the offset. It can thus lean on nothing the
    // scan had read or counted before that point.
    MemorySource rest(bytes.substr(after));
    return CopyVerseAfterKeyLine(rest, blockSize);
}

TEST(FindKeyLines, TheCopyFromAKeysOffsetShowsWhatTheSearchShows)
{
    std::vector<std::string> files;
    for (const LookupCase& c : lookupCases)
        files.push_back(c.file);
    // These three add a repeated key, where the first must win, a key that ends the text without a
    // line end, a key line directly after another one, and keys that are not on a line of their
    // own. In the last text [0101] shows "[0102]" and "v", since a key line does not end a
    // section.
    files.push_back("[0101]\r\nfirst\r\n[end]\r\n[0101]\r\nsecond\r\n[end]");
    files.push_back("T\r\n  [0101]\r\n\r\n  \r\n   v\r\n[end]\r\n\t[0102]\r[end]\r\n[0103]");
    files.push_back("T\r\n[0101]\r\n[0102]\r\nv\r\n[end]\r\nx [0103]\r\n[0104]\n\r\n[0105]\r\r\n");
    for (const std::string& file : files) {
        // No text contains [0000], so each file is also asked for a key it lacks.
        std::vector<std::string> keys{"[0000]"};
        // Takes every key shape, even one inside a line or behind a Ctrl-Z; for those both ways
        // must agree that there is no such key line. Near the end of the text substr gives fewer
        // than six bytes, which HasKeyShape then has to judge.
        for (std::size_t at = file.find('['); at != std::string::npos; at = file.find('[', at + 1))
            if (HasKeyShape(std::string_view(file).substr(at, 6)))
                keys.push_back(file.substr(at, 6));
        for (const std::string& key : keys)
            for (const std::size_t blockSize : {1u, 2u, 3u, 5u, 7u, 11u, 64u, 65536u})
                EXPECT_EQ(copyAfterKey(file, key, blockSize), lookUp(file, key).lines)
                    << key << " in " << file << ", blocks of " << blockSize;
    }
}

// A CR as the last byte of a block leaves open whether an LF belongs to it, and the answer lies in
// the next block.
TEST(ReadVerse, CrLfSplitAcrossBlocks)
{
    // Block of 7: "[0101]\r" | "\nv\r\n[en" | "d]"
    EXPECT_EQ(lookUp("[0101]\r\nv\r\n[end]", "[0101]", Lines::Uncounted, 7).lines, VerseLines{"v"});
    // The CR of the key line ends one block and a second CR starts the next: an empty first line.
    EXPECT_EQ(lookUp("[0101]\r\r\nv\r\n[end]", "[0101]", Lines::Uncounted, 7).lines, (VerseLines{"", "v"}));
}

TEST(ReadVerse, ReportsWhereTheKeyAndTheEndWere)
{
    const VerseLookup found = lookUp("Title\r\n\r\n[0101]\nx\r\nv\r\n[end]\r\n", "[0101]\nx", Lines::Counted);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.keyLine, 3u);
    EXPECT_EQ(found.endLine, 6u);
    const VerseLookup uncounted = lookUp("[0101]\r\nv\r\n[end]", "[0101]");
    EXPECT_TRUE(uncounted.found);
    // Line numbers start at 1, so 0 stands for none. It appears both for an uncounted hit and for
    // a missing key, which is why callers need found to tell them apart.
    EXPECT_EQ(uncounted.keyLine, 0u);
    const VerseLookup missing = lookUp("[0101]\r\nv\r\n", "[0102]", Lines::Counted);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.keyLine, 0u);
    EXPECT_EQ(missing.endLine, 0u);
}

TEST(VerseScanner, ReadLineAndSkipBlanksFollowTheLineRules)
{
    // After "one" the skip passes an empty line and two blanks, so it crosses a line end; after
    // "two" it already stands on text and does not move. The first CR after "three" ends that line
    // and the CR LF behind it makes an empty one. The last skip stops at Ctrl-Z.
    MemorySource source("one\r\n\r\n  two\rthree\r\r\n \x1A four");
    VerseScanner scanner(source, Lines::Counted, 3);
    EXPECT_EQ(scanner.ReadLine(), "one");
    EXPECT_FALSE(scanner.SkipBlanks());
    EXPECT_TRUE(scanner.lastSkipCrossedLineEnd());
    EXPECT_EQ(scanner.ReadLine(), "two");
    EXPECT_FALSE(scanner.SkipBlanks());
    EXPECT_FALSE(scanner.lastSkipMoved());
    EXPECT_EQ(scanner.ReadLine(), "three");
    EXPECT_EQ(scanner.ReadLine(), "");
    EXPECT_TRUE(scanner.SkipBlanks());
    // At the end of the text ReadLine goes on giving empty lines, the same as for a real empty
    // line. The true from SkipBlanks is what tells that the text is over.
    EXPECT_EQ(scanner.ReadLine(), "");
    EXPECT_EQ(scanner.ReadLine(), "");
    EXPECT_TRUE(scanner.SkipBlanks());
    EXPECT_TRUE(scanner.endedAtCtrlZ());
    EXPECT_TRUE(scanner.bytesAfterCtrlZ());
}

TEST(VerseScanner, CountsLinesAsEditorsDo)
{
    // The numbers run a 1, b 2, c 3, d 4, and 5 after the CR LF behind d. The LF and the CR that
    // follow count one each, which puts e on 7: CR LF is one line end, LF CR is two.
    MemorySource source("a\r\nb\rc\nd\r\n\n\re");
    VerseScanner scanner(source, Lines::Counted, 2);
    EXPECT_EQ(scanner.ReadLine(), "a");
    EXPECT_EQ(scanner.lineNumber(), 2u);
    EXPECT_EQ(scanner.ReadLine(), "b");
    EXPECT_EQ(scanner.ReadLine(), "c\nd");
    EXPECT_EQ(scanner.lineNumber(), 5u);
    EXPECT_FALSE(scanner.SkipBlanks());
    EXPECT_EQ(scanner.lineNumber(), 7u);
    EXPECT_EQ(scanner.ReadLine(), "e");
}

TEST(VerseScanner, CtrlZAtTheVeryEndHidesNothing)
{
    // These four bytes fill the block of 4 exactly, so the block itself does not show that nothing
    // comes after the Ctrl-Z.
    MemorySource source("a\r\n\x1A");
    VerseScanner scanner(source, Lines::Counted, 4);
    EXPECT_EQ(scanner.ReadLine(), "a");
    EXPECT_TRUE(scanner.SkipBlanks());
    EXPECT_TRUE(scanner.endedAtCtrlZ());
    EXPECT_FALSE(scanner.bytesAfterCtrlZ());
}

// Each line with the bound of 8 bytes, read with blocks of every size that splits it somewhere.
TEST(VerseScanner, KeepsAtMostTheBoundOfALineAndReadsOnPastTheRest)
{
    const std::string bytes = "[0101]\r\n12345678\r\n123456789\r\nab\ncd\nef\ngh\r\n[end]\r\n\r\n  tail";
    struct Step {
        std::string_view line;
        std::size_t lineNumber;  // before the line is read
    };
    // Eight bytes fit the bound and the ninth is dropped. "ab\ncd\nef" is also cut at eight, yet
    // the LF in its dropped rest still counts: the line starts on 4, holds three LFs and a CR LF,
    // and so [end] is on 8.
    const std::array steps{Step{"[0101]", 1}, Step{"12345678", 2}, Step{"12345678", 3}, Step{"ab\ncd\nef", 4},
                           Step{"[end]", 8},  Step{"tail", 10}};
    for (std::size_t blockSize = 1; blockSize <= bytes.size(); ++blockSize) {
        MemorySource source(bytes);
        VerseScanner scanner(source, Lines::Counted, blockSize, 8);
        for (const Step& step : steps) {
            EXPECT_EQ(scanner.lineNumber(), step.lineNumber) << "block " << blockSize << ", " << step.line;
            EXPECT_EQ(scanner.ReadLine(), step.line) << "block " << blockSize;
            scanner.SkipBlanks();
        }
        EXPECT_EQ(scanner.ReadLine(), "") << "block " << blockSize;
    }
}

TEST(ReadVerseLines, ReadsTheNamedFile)
{
    TempFolder folder;
    folder.write("Verse.txt", "[0101]\r\nverse\r\n[end]\r\n");
    EXPECT_EQ(ReadVerseLines(folder.file("Verse.txt"), FileKinds::Regular, "[0101]"), VerseLines{"verse"});
    EXPECT_EQ(ReadVerseLines(folder.file("Verse.txt"), FileKinds::Regular, "[0102]"), VerseLines{""});
}

TEST(ReadVerseLines, FileThatCannotBeOpenedGivesNoLine)
{
    TempFolder folder;
    folder.write("plain", "x");
    // Three ways to fail: no such name, a directory, and a path that runs through a regular file.
    // None may give the one empty line that a readable file without the key gives.
    EXPECT_EQ(ReadVerseLines(folder.file("absent.txt"), FileKinds::Regular, "[0101]"), VerseLines{});
    EXPECT_EQ(ReadVerseLines(folder.path(), FileKinds::Regular, "[0101]"), VerseLines{});
    EXPECT_EQ(ReadVerseLines(folder.file("plain/Verse.txt"), FileKinds::Regular, "[0101]"), VerseLines{});
}

// The terminal tool says when the file is missing; an empty verse and a missing day are no error.
TEST(TryReadVerseLines, TellsAFileThatCannotBeOpenedFromADayWithoutLines)
{
    TempFolder folder;
    folder.write("Verse.txt", "[0101]\r\n[end]\r\n");
    // The three answers a caller must keep apart: an empty list for a section without lines, one
    // empty line for a missing key, and nullopt for a file that cannot be read.
    EXPECT_EQ(TryReadVerseLines(folder.file("Verse.txt"), FileKinds::Regular, "[0101]"), VerseLines{});
    EXPECT_EQ(TryReadVerseLines(folder.file("Verse.txt"), FileKinds::Regular, "[0102]"), VerseLines{""});
    // Cleared so that the check below sees a value set by this lookup and not one left by an
    // earlier call.
    errno = 0;
    EXPECT_EQ(TryReadVerseLines(folder.file("absent.txt"), FileKinds::Regular, "[0101]"), std::nullopt);
    EXPECT_EQ(errno, ENOENT);
    // On Linux a directory opens for reading without an error, so testing the open alone would
    // miss this case.
    EXPECT_EQ(TryReadVerseLines(folder.path(), FileKinds::RegularOrPipe, "[0101]"), std::nullopt);
    EXPECT_EQ(errno, EISDIR);
}

// Reading this file fails at its first byte (nothing is mapped at address 0) though it opens.
TEST(ReadVerseLines, ReadErrorCountsAsTheEndOfTheText)
{
    EXPECT_EQ(ReadVerseLines("/proc/self/mem", FileKinds::Regular, "[0101]"), VerseLines{""});
}

TEST(ReadVerseLines, LinesLongerThanABlockAndManyBlocks)
{
    TempFolder folder;
    // The five extra bytes keep the line from being a whole number of blocks. The filler puts
    // about 369 KB in front of the key, so the search has a long way to go as well.
    const std::string huge(3 * VerseScanner::DefaultBlockSize + 5, 'v');
    std::string file;
    for (int i = 0; i < 20000; ++i)
        file += "filler line " + std::to_string(i) + "\r\n";
    file += "  [1231]\r\n" + huge + "\r\n  second\r\n[end]\r\n";
    folder.write("Verse.txt", file);
    EXPECT_EQ(ReadVerseLines(folder.file("Verse.txt"), FileKinds::Regular, "[1231]"), (VerseLines{huge, "second"}));
}

TEST(ReadVerseLines, ALineLongerThanTheBoundShowsItsFirstMebibyte)
{
    TempFolder folder;
    std::string endless;
    // Runs until the text is at least one byte over the bound, so the line is sure to be cut. It
    // has LFs but no CR and therefore counts as one line.
    for (std::size_t i = 0; endless.size() <= VerseScanner::DefaultMaxLineLength; ++i)
        endless += "no CR in this line " + std::to_string(i) + "\n";
    folder.write("Verse.txt", "[0101]\r\n" + endless + "\r\n  second\r\n[end]\r\n");
    const VerseLines shown = ReadVerseLines(folder.file("Verse.txt"), FileKinds::Regular, "[0101]");
    // "second" shows that the rest of the long line was read up to its CR and not taken for
    // further lines.
    EXPECT_EQ(shown, (VerseLines{endless.substr(0, VerseScanner::DefaultMaxLineLength), "second"}));
}

// A FIFO would hold the desktop program in its open for ever, and /dev/zero never ends.
TEST(ReadVerseLines, OnlyTheToolTakesAPipeAndNothingTakesADevice)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    const StuckGuard guard(10, "a verse lookup in a FIFO or /dev/zero");
    // No one writes to the FIFO yet, and a plain open for reading would wait for a writer. The
    // lookup has to turn it down without such a wait.
    for (const std::string& name : {folder.file("fifo"), std::string("/dev/zero")})
        EXPECT_EQ(ReadVerseLines(name, FileKinds::Regular, "[0101]"), VerseLines{}) << name;
    EXPECT_EQ(ReadVerseLines("/dev/zero", FileKinds::RegularOrPipe, "[0101]"), VerseLines{});

    // Each end of a FIFO waits in its open for the other, so the writer needs a thread of its own.
    // The stream is a temporary and closes at the end of the statement, which gives the reader its
    // end of file; the text has no [end], so the verse runs up to there.
    std::thread writer([&folder] { std::ofstream(folder.file("fifo"), std::ios::binary) << "[0101]\r\npiped\r\n"; });
    EXPECT_EQ(ReadVerseLines(folder.file("fifo"), FileKinds::RegularOrPipe, "[0101]"), VerseLines{"piped"});
    // Needed before the scope ends: destroying a thread that was not joined terminates the
    // program, and the writer uses folder.
    writer.join();
}

struct KeyCase {
    unsigned short month;
    unsigned short day;
    const char* key;
};

// Two digits are the least, not the most: month 123 keeps all three and gives [12304].
constexpr std::array keyCases{
    KeyCase{3, 7, "[0307]"}, KeyCase{12, 25, "[1225]"}, KeyCase{1, 9, "[0109]"},
    KeyCase{2, 29, "[0229]"}, KeyCase{123, 4, "[12304]"},
};

TEST(KeyLineOf, PadsMonthAndDayToTwoDigitsWhateverTheYearAndTime)
{
    for (const KeyCase& c : keyCases) {
        EXPECT_EQ(KeyLineOf({2024, c.month, c.day}), c.key) << c.month << "/" << c.day;
        EXPECT_EQ(KeyLineOf({1998, c.month, c.day, 23, 59, 59}), c.key) << "late, " << c.month << "/" << c.day;
    }
    // 29 February has a key of its own and does not fall back to a neighbouring day or month.
    EXPECT_NE(KeyLineOf({2024, 2, 28}), KeyLineOf({2024, 2, 29}));
    EXPECT_NE(KeyLineOf({2024, 3, 29}), KeyLineOf({2024, 2, 29}));
    EXPECT_TRUE(IsSameDate({1998, 3, 7, 0, 0, 0}, {1998, 3, 7, 23, 59, 59}));
    // Unlike the key, this comparison does look at the year.
    EXPECT_FALSE(IsSameDate({1998, 3, 7}, {1999, 3, 7}));
}

TEST(ReadVerse, LooksUpTheNamedFileWithTheKey)
{
    TempFolder folder;
    folder.write("Verse.txt", "[1225]\r\nChristmas\r\n[end]\r\n");
    VerseIndex index;
    EXPECT_EQ(ReadVerse(index, folder.file("Verse.txt"), "[1225]"), VerseLines{"Christmas"});
    // The same index has just served a good file. A different name must get its own answer and not
    // the lines found before.
    EXPECT_EQ(ReadVerse(index, "", "[1225]"), VerseLines{});
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    const StuckGuard guard(10, "the desktop lookup in a FIFO");
    EXPECT_EQ(ReadVerse(index, folder.file("fifo"), "[1225]"), VerseLines{});
}

TEST(ReadVerse, OneIndexServesDayAfterDay)
{
    TempFolder folder;
    folder.write("Verse.txt", "[0105]\r\nFifth\r\n[end]\r\n[1225]\r\nChristmas\r\n[end]\r\n");
    VerseIndex index;
    const std::string name = folder.file("Verse.txt");
    // The expected answer for a missing day comes from the lookup without an index, so the two
    // ways are tied to each other. The last check then shows that a miss does not spoil the index
    // for later days.
    const VerseLines missing = ReadVerseLines(name, FileKinds::Regular, "[0106]");
    EXPECT_EQ(ReadVerse(index, name, KeyLineOf({2025, 1, 5})), VerseLines{"Fifth"});
    EXPECT_EQ(ReadVerse(index, name, KeyLineOf({2025, 1, 6})), missing);
    EXPECT_EQ(ReadVerse(index, name, "[1225]"), VerseLines{"Christmas"});
}
}
