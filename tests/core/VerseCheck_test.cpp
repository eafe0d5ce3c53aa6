/*
 * Tests the check of verse files in two ways: against tables of small texts with the findings they
 * must give, and against the lookup itself, which must land on the lines the check names. The
 * texts live in memory and pass through a scanner into CheckVerse, whose findings are gathered in
 * a list beside its summary. Small block sizes make the scanner meet keys and line ends cut in
 * two. Random files built from troublesome lines extend the comparison beyond the tables.
 */
#include "core/VerseCheck.h"

#include "core/Verse.h"
#include "core/VerseScanner.h"
#include "tests/common/MemorySource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
// The part of a finding that the fixtures compare. The wording is left out here, so a changed
// message fails only the tests that are about text.
struct Found {
    std::size_t line;
    VerseProblem problem;
    bool operator==(const Found&) const = default;
};

// GoogleTest prints a mismatch through this operator. It must stay in the namespace of Found to be
// found by argument-dependent lookup; otherwise a failure shows raw bytes.
std::ostream& operator<<(std::ostream& out, const Found& found)
{
    return out << "line " << found.line << " problem " << static_cast<int>(found.problem);
}

struct Checked {
    std::vector<VerseFinding> findings;
    VerseCheckSummary summary;

    // The findings other than the list of missing days, which the small fixtures all have.
    std::vector<Found> problems() const
    {
        std::vector<Found> result;
        for (const VerseFinding& finding : findings)
            if (finding.problem != VerseProblem::MissingDays)
                result.push_back({finding.line, finding.problem});
        return result;
    }
    // Gives the text of the first such finding, or an empty string when no day is missing.
    std::string missingDays() const
    {
        for (const VerseFinding& finding : findings)
            if (finding.problem == VerseProblem::MissingDays)
                return finding.text;
        return {};
    }
};

// Runs the check over bytes held in memory. The source and scanner live only for this call, so the
// callback copies each finding into the result, which outlasts them.
Checked check(std::string_view bytes, std::size_t blockSize = VerseScanner::DefaultBlockSize)
{
    Checked result;
    MemorySource source(bytes);
    VerseScanner scanner(source, VerseScanner::Lines::Counted, blockSize);
    result.summary
        = CheckVerse(scanner, [&result](const VerseFinding& finding) { result.findings.push_back(finding); });
    return result;
}

// Every day of the year, with the days in skip left out.
std::string year(const std::set<std::string>& skip = {})
{
    // The second line names [MMDD] and [end] in mid-line, outside any section, and must give no
    // finding.
    std::string file = "Verses for every day\r\n; a comment line: [MMDD], the verse, [end]\r\n\r\n";
    for (std::size_t day = 0; day < YearDays; ++day) {
        const std::string key = DayKey(day);
        // The set holds bare digits, so the brackets are cut off first: "[0214]" is looked up as
        // "0214".
        if (!skip.contains(key.substr(1, 4)))
            file += key + "\r\n  A verse of the day\r\n\r\n  Book 1:1\r\n  [end]\r\n\r\n";
    }
    return file;
}

struct FixtureCase {
    const char* name;
    std::string file;
    // In the order the check reports them, with lines counted from 1. An empty list still allows a
    // finding about missing days, since problems() filters it out.
    std::vector<Found> found;
};

using P = VerseProblem;

const std::array fixtures{
    FixtureCase{"duplicate key", "[0101]\r\na\r\n[end]\r\n[0101]\r\nb\r\n[end]\r\n", {{4, P::DuplicateKey}}},
    FixtureCase{"section runs into a key", "[0101]\r\na\r\n[0102]\r\nb\r\n[end]\r\n", {{3, P::RunsIntoKey}}},
    FixtureCase{"first verse line is an indented key", "[0101]\r\n  [0102]\r\nb\r\n[end]", {{2, P::RunsIntoKey}}},
    FixtureCase{"runs into two keys, each reported once",
                "[0101]\r\na\r\n[0102]\r\nb\r\n[0103]\r\nc\r\n[end]\r\n",
                {{3, P::RunsIntoKey}, {5, P::RunsIntoKey}}},
    FixtureCase{"section runs to the end", "[0101]\r\na\r\nb\r\n\r\n", {{3, P::NoEnd}}},
    FixtureCase{"key on the last line", "Title\r\n[0101]", {{2, P::NoEnd}}},
    FixtureCase{"trailing blank after a key", "[0101] \r\na\r\n[end]", {{1, P::KeyTrailingText}}},
    FixtureCase{"text after a key", "Title\r\n[0101] New Year\r\na\r\n[end]", {{2, P::KeyTrailingText}}},
    FixtureCase{"wrong digit count", "Title\r\n[011]\r\nx\r\n[end]\r\n[00101]\r\n",
                {{2, P::KeyDigitCount}, {5, P::KeyDigitCount}}},
    FixtureCase{"days that do not exist", "[1301]\r\n[0431]\r\n[0230]\r\n[0000]\r\n[0229]\r\nx\r\n[end]",
                {{1, P::KeyNoSuchDay}, {2, P::KeyNoSuchDay}, {3, P::KeyNoSuchDay}, {4, P::KeyNoSuchDay}}},
    FixtureCase{"byte-order mark before the first key", "\xEF\xBB\xBF[0101]\r\na\r\n[end]", {{1, P::KeyLeadingBytes}}},
    FixtureCase{"blank before the first key", " [0101]\r\na\r\n[end]", {{1, P::KeyLeadingBytes}}},
    FixtureCase{"LF-only file", "Title\n[0101]\na\n[end]\n", {{1, P::LfLineEnds}}},
    FixtureCase{"LF inside a CR LF file", "[0101]\r\na\nb\r\n[end]\r\n", {{2, P::LfLineEnds}}},
    FixtureCase{"Ctrl-Z before the end", "[0101]\r\na\r\n[end]\r\n\x1A[0102]\r\nb\r\n[end]\r\n", {{4, P::CtrlZ}}},
    FixtureCase{"Ctrl-Z inside a section", "[0101]\r\na\r\nb\x1A\r\n[end]", {{3, P::NoEnd}, {3, P::CtrlZ}}},
    FixtureCase{"end in capitals", "[0101]\r\na\r\n[END]\r\nb\r\n[end]\r\n", {{3, P::BadEnd}}},
    FixtureCase{"end with a trailing blank", "[0101]\r\na\r\n[end] \r\n[end]", {{3, P::BadEnd}}},
    FixtureCase{"indented end right after the key", "[0101]\r\n  [end]\r\na\r\n[end]", {{2, P::BadEnd}}},
    FixtureCase{"duplicate inside an open section", "[0101]\r\na\r\n[0101]\r\n[end]",
                {{3, P::RunsIntoKey}, {3, P::DuplicateKey}}},
    // Forms the reader accepts, or that lie outside every section.
    FixtureCase{"Ctrl-Z as the last byte", "[0101]\r\na\r\n[end]\r\n\x1A", {}},
    FixtureCase{"indented end further down", "[0101]\r\na\r\n   [end]\r\n", {}},
    FixtureCase{"end variants outside sections", "[END]\r\n[0101]\r\na\r\n[end]\r\n[end] \r\n", {}},
    FixtureCase{"empty section", "[0101]\r\n[end]\r\n", {}},
    FixtureCase{"bracketed year in the title", "Verses [2024]\r\n[0101]\r\na\r\n[end]", {}},
    FixtureCase{"lone CR line ends", "Title\r[0101]\r\ra\r[end]\r", {}},
    FixtureCase{"footnote-like lines", "[0101]\r\na\r\n[1] a note\r\n[end]\r\n", {}},
};

TEST(VerseCheck, FindsEachKindOfProblemAtItsLine)
{
    for (const FixtureCase& c : fixtures)
        EXPECT_EQ(check(c.file).problems(), c.found) << c.name;
}

TEST(VerseCheck, FindingsDoNotDependOnBlockSize)
{
    for (const FixtureCase& c : fixtures) {
        const Checked whole = check(c.file);
        // A key has six bytes, eight with its CR LF, and nine with a byte-order mark in front, so
        // these sizes cut keys, marks and line ends at many different places.
        for (std::size_t blockSize = 1; blockSize <= 9; ++blockSize) {
            const Checked blocks = check(c.file, blockSize);
            // Fatal on purpose: the loop below indexes both lists by the length of one.
            ASSERT_EQ(blocks.findings.size(), whole.findings.size()) << c.name << ", blocks of " << blockSize;
            for (std::size_t i = 0; i < whole.findings.size(); ++i)
                EXPECT_EQ(blocks.findings[i].text, whole.findings[i].text) << c.name << ", blocks of " << blockSize;
        }
    }
}

TEST(VerseCheck, CompleteFileHasNoFinding)
{
    const Checked result = check(year());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(result.findings.empty()) << result.findings.front().text;
    EXPECT_EQ(result.summary.dayCount(), YearDays);
    EXPECT_EQ(result.summary.problems, 0u);
}

struct MissingCase {
    const char* name;
    std::set<std::string> skip;
    const char* text;
};

// Neighbours are judged by the calendar, not by the number: 0131 and 0201 form one run, although
// the digits jump. A run of two already gets a dash, and a run does not wrap round the year, so
// 0101 and 1231 stay apart.
const std::array missingCases{
    MissingCase{"a run and the leap day", {"0214", "0215", "0216", "0229"}, "no verse for: 0214-0216, 0229"},
    MissingCase{"a run across months", {"0131", "0201"}, "no verse for: 0131-0201"},
    MissingCase{"first and last days", {"0101", "1231"}, "no verse for: 0101, 1231"},
};

TEST(VerseCheck, ListsMissingDaysCompactly)
{
    for (const MissingCase& c : missingCases) {
        const Checked result = check(year(c.skip));
        EXPECT_EQ(result.missingDays(), c.text) << c.name;
        // The whole list of missing days counts as one problem, however many days it names.
        EXPECT_EQ(result.summary.problems, 1u) << c.name;
        EXPECT_EQ(result.summary.dayCount(), YearDays - c.skip.size()) << c.name;
    }
    const Checked empty = check("");
    ASSERT_EQ(empty.findings.size(), 1u);
    EXPECT_EQ(empty.findings[0].line, 1u);
    EXPECT_EQ(empty.findings[0].text, "no verse for: 0101-1231");
}

TEST(VerseCheck, ExplainsAMixedFileInLineOrder)
{
    const Checked result = check("Title\r\n[0101]\t\r\n[0431]\r\n[0101]\r\na\r\n[0101]\r\n[END]\r\n");
    std::vector<std::string> texts;
    for (const VerseFinding& finding : result.findings)
        texts.push_back(std::to_string(finding.line) + ": " + finding.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "2: \"[0101]\\t\" never matches: nothing may follow the \"]\" of a key, not even a blank",
                         "3: \"[0431]\" never matches: month 04 has no day 31",
                         "6: \"[0101]\" lies inside the verse of [0101] (line 4), which has no [end] before it: "
                         "that verse shows this line and those after it",
                         "6: duplicate key [0101]: this section is never shown; the one at line 4 wins",
                         "7: \"[END]\" does not end the verse of [0101]: the end line is exactly \"[end]\", "
                         "in lower case with nothing after it",
                         "7: no verse for: 0102-1231",
                     }));
}

struct WordingCase {
    const char* file;
    const char* first;  // the first finding, as "LINE: text"
};

// In the LF case the line numbers count LF as well, although only CR ends a line for the reader.
// The CR after "Title" is the last one, so the joined line starts at 2 and reaches 5, the empty
// line behind the final LF.
const std::array wordingCases{
    WordingCase{"\xEF\xBB\xBF[0101]\r\n",
                "1: \"[0101]\" is never found: on the first line a key must begin at the first byte, and 3 bytes "
                "stand in front of it (a byte-order mark)"},
    WordingCase{"Title\r\n[0101]\nverse\n[end]\n",
                "2: LF without CR: lines 2-5 read as one line, since only CR ends a line"},
    WordingCase{"[0101]\r\nv\r\n[end]\r\n\x1Arest",
                "4: a Ctrl-Z byte (0x1A) ends the text here: nothing after it is read"},
    WordingCase{"[0101]\r\nv\r\n", "2: the verse of [0101] (line 1) has no [end]: it runs to the end of the text"},
    WordingCase{"[0101]\r\n  [end]\r\n[end]",
                "2: the indented [end] right after the key line of [0101] is verse text: the first verse line is "
                "taken as stored, so the verse runs on"},
    WordingCase{"[01011]\r\n", "1: \"[01011]\" never matches: a key has four digits, the month and the day (MMDD)"},
    WordingCase{"[1301]\r\n", "1: \"[1301]\" never matches: there is no month 13"},
    WordingCase{"[0101] Jan 1\r\n", "1: \"[0101] Jan 1\" never matches: nothing may follow the \"]\" of a key"},
};

TEST(VerseCheck, NamesEachProblemInPlainWords)
{
    for (const WordingCase& c : wordingCases) {
        const Checked result = check(c.file);
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(result.findings.empty()) << c.file;
        const VerseFinding& first = result.findings.front();
        EXPECT_EQ(std::to_string(first.line) + ": " + first.text, c.first);
    }
}

// Random files from the lines that matter to the reader, joined by every kind of line end.
std::string randomFile(std::mt19937& rng)
{
    // Few different keys are offered, so that duplicates and sections running into each other come
    // up often. The entry with the byte-order mark can begin the file or stand further down.
    static const std::array<const char*, 17> lines{
        "[0101]", "[0102]", "[0229]", "[1231]", "[0101] ", "[1301]", "[011]", "[end]", "[END]",
        "[end] ", "verse",  "",       "  ",     "[0102]x", "Title", "\x01", "\xEF\xBB\xBF[0101]"};
    static const std::array<const char*, 4> indents{"", " ", "\t", "  "};
    // CR LF is listed three times to make it the commonest ending. The plain Ctrl-Z ending must
    // stay last, because the code below recognises it by its index.
    static const std::array<const char*, 7> ends{"\r\n", "\r\n", "\r\n", "\r", "\n", "\r\r\n", "\r\n\x1A"};
    std::string file;
    // Gives an index from 0 to count - 1. The count must be at least 1, since 0 would wrap round
    // to the largest value.
    const auto pick = [&rng](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
    };
    // Draws 0 to 24 lines, so an empty file is among the possible results.
    for (std::size_t i = pick(25); i > 0; --i) {
        // One line in three draws an indent, and one indent in four is empty, so about a quarter
        // of the lines are really indented.
        file += pick(3) == 0 ? indents[pick(indents.size())] : "";
        file += lines[pick(lines.size())];
        // The Ctrl-Z ending comes up one time in four that it is drawn.
        const std::size_t end = pick(ends.size());
        // A rejected Ctrl-Z becomes ends[0], a plain CR LF. It is drawn once in 7 and kept once in
        // 4, so about one line in 28 has it; more would cut most files short, as nothing after it
        // is read.
        file += ends[end == ends.size() - 1 && pick(4) != 0 ? 0 : end];
    }
    return file;
}

// What the check says of each day is what the lookup does: found at that key line, ended at that
// end line, or never found; and no line the check calls unreachable is where a lookup lands.
void expectCheckAgreesWithLookup(const std::string& file, std::size_t blockSize, const std::string& name)
{
    // The fatal assertions in this function leave only the function, so the calling test goes on
    // with its next file.
    const Checked result = check(file, blockSize);
    std::set<std::size_t> landed;
    for (std::size_t day = 0; day < YearDays; ++day) {
        MemorySource source(file);
        // Each day gets a new source and scanner, so that its search begins at the first byte. The
        // block size is the default whatever the check used, so a result that depends on block
        // size shows up here too.
        VerseScanner scanner(source, VerseScanner::Lines::Counted);
        const VerseLookup lookup = FindVerse(scanner, DayKey(day));
        const DayVerse& said = result.summary.days[day];
        // Lines count from 1, which leaves keyLine 0 free to mean that the day has no verse.
        ASSERT_EQ(lookup.found, said.keyLine != 0) << name << " " << DayKey(day);
        ASSERT_EQ(lookup.keyLine, said.keyLine) << name << " " << DayKey(day);
        if (lookup.found) {
            ASSERT_EQ(lookup.endLine, said.endLine) << name << " " << DayKey(day);
            landed.insert(lookup.keyLine);
        }
    }
    for (const VerseFinding& finding : result.findings) {
        // RunsIntoKey is not in this list, so a lookup may land on such a line without failing the
        // test.
        const bool unreachable = finding.problem == P::DuplicateKey || finding.problem == P::KeyTrailingText
            || finding.problem == P::KeyDigitCount || finding.problem == P::KeyNoSuchDay
            || finding.problem == P::KeyLeadingBytes;
        if (unreachable) {
            ASSERT_FALSE(landed.contains(finding.line)) << name << " line " << finding.line;
        }
    }
}

TEST(VerseCheck, AgreesWithTheLookupOnFixtures)
{
    for (const FixtureCase& c : fixtures)
        expectCheckAgreesWithLookup(c.file, VerseScanner::DefaultBlockSize, c.name);
    // A nearly complete year adds what the small fixtures lack: hundreds of sections in one text,
    // with one day that must not be found.
    expectCheckAgreesWithLookup(year({"0229"}), VerseScanner::DefaultBlockSize, "year");
}

TEST(VerseCheck, AgreesWithTheLookupOnRandomFiles)
{
    // The fixed seed gives the same files on each run with the same standard library, so the
    // number in a failure message is enough to find the file again.
    std::mt19937 rng(20240229);
    for (int i = 0; i < 400; ++i) {
        const std::string file = randomFile(rng);
        // Blocks of 1 to 8 bytes. The size comes from the same generator as the files, so changing
        // this draw changes the files that follow.
        expectCheckAgreesWithLookup(file, 1 + rng() % 8, "random file " + std::to_string(i));
    }
}

TEST(VerseCheck, FileThatCannotBeOpenedGivesNoSummary)
{
    // An empty optional sets a file that cannot be opened apart from an empty text, which does
    // give a summary and a finding.
    EXPECT_FALSE(CheckVerseFile("/nonexistent-folder/Verse.txt", FileKinds::Regular, [](const VerseFinding&) {}).has_value());
}
}
