/*
 * Reads each guide and checks its line width, its characters, its empty lines, its headings and
 * its number of paragraphs. The helpers build on each other: the bytes are cut into lines, the
 * lines are grouped into blocks at empty lines, and the blocks are counted as paragraphs under
 * their headings. Widths are counted in decoded characters, not bytes. The parameterised tests run
 * once for each entry of the guides table, and one plain test measures the other entries against
 * the first.
 */
#include <gtest/gtest.h>

#include "core/Encoding.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The user guides shown in the about box, one for each language: their form, not their wording.
// The box shows 59 columns of its fixed-pitch font, so each guide is broken by hand to fit.
namespace {
using Block = std::vector<std::string>;   // a heading with its underline, or a paragraph

struct Guide {
    // Also ends the name of each parameterised test, so it must be unique and hold only letters,
    // digits or underscores.
    const char* language;
    const char* file;
    // Compared byte for byte with the heading lines of the file, in the order they stand there.
    std::array<const char*, 3> headings;
    std::u32string_view letters;   // what the language writes beyond printable ASCII
};

// GoogleTest finds this by argument-dependent lookup and prints the language instead of the bytes
// of the struct.
void PrintTo(const Guide& guide, std::ostream* out)
{
    *out << guide.language;
}

// Paragraphs in each section, in every language; 0: any number but none.
constexpr std::array<std::size_t, 3> sectionParagraphs = {0, 3, 4};

// English must stay first, since the translations are compared with guides.front(). A new entry is
// picked up by every parameterised test.
const std::array guides = {
    Guide{"English", QUILLDAY_GUIDE_FILE, {"Introduction", "New Features in this version", "The Verse File"}, U""},
    Guide{"Spanish", QUILLDAY_GUIDE_ES_FILE,
          {"Introducción", "Novedades de esta versión", "El archivo de versículos"}, U"áéíóúüñÁÉÍÓÚÜÑ¿¡«»"},
};

// A file that cannot be opened gives an empty string, which IsThere reports. The bytes come
// unchanged, so a carriage return stays in its line and fails the character check.
std::string readGuide(const Guide& guide)
{
    std::ifstream in(guide.file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> guideLines(const Guide& guide)
{
    const std::string text = readGuide(guide);
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Text after the last line end still counts as a line, while a final line end adds no empty
    // one: "a\n\nb\n" gives "a", "" and "b".
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<Block> guideBlocks(const Guide& guide)
{
    // Starting with one empty block keeps back() valid for the first line. Each empty line opens
    // another block, so two in a row leave an empty block that sectionsOf would count as a
    // paragraph.
    std::vector<Block> blocks(1);
    for (const std::string& line : guideLines(guide)) {
        if (line.empty())
            blocks.emplace_back();
        else
            blocks.back().push_back(line);
    }
    return blocks;
}

bool isHyphens(const std::string& line)
{
    // all_of is true for an empty range, so an empty line has to be ruled out first.
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c == '-'; });
}

bool isHeading(const Block& block)
{
    // A block with more than two lines still counts as a heading, so that text run on under an
    // underline is reported by the heading test.
    return block.size() >= 2 && isHyphens(block[1]);
}

// The characters of a line as the box shows them, one column each; none for bytes that are not
// UTF-8 (the box would read the whole guide as Windows-1252).
std::u32string charactersOf(const std::string& line)
{
    std::u32string characters;
    for (std::size_t pos = 0; pos < line.size();) {
        const Utf8Char next = DecodeUtf8Char(line, pos);
        // One bad sequence empties the result for the whole line; it also keeps the loop from
        // standing still on a length of 0.
        if (next.length == 0)
            return {};
        characters.push_back(next.c);
        pos += next.length;
    }
    return characters;
}

// Each heading with the number of paragraphs that follow it.
std::vector<std::pair<std::string, std::size_t>> sectionsOf(const Guide& guide)
{
    std::vector<std::pair<std::string, std::size_t>> sections;
    for (const Block& block : guideBlocks(guide)) {
        // Paragraphs before the first heading are not counted anywhere; HasItsThreeSectionsInOrder
        // checks separately that the guide opens with a heading.
        if (isHeading(block))
            sections.emplace_back(block[0], 0);
        else if (!sections.empty())
            ++sections.back().second;
    }
    return sections;
}

class GuideTest : public testing::TestWithParam<Guide> {};
}

// Names the runs by language instead of by index, as in Guides/GuideTest.IsThere/Spanish.
INSTANTIATE_TEST_SUITE_P(Guides, GuideTest, testing::ValuesIn(guides),
                         [](const testing::TestParamInfo<Guide>& info) { return std::string(info.param.language); });

TEST_P(GuideTest, IsThere)
{
    ASSERT_FALSE(readGuide(GetParam()).empty()) << GetParam().file;
}

TEST_P(GuideTest, LinesFitTheBoxAndArePlainTextOfItsLanguage)
{
    const Guide& guide = GetParam();
    for (const std::string& line : guideLines(guide)) {
        const std::u32string characters = charactersOf(line);
        // charactersOf gives nothing for an empty line and for a badly encoded one; only the
        // second makes the two sides differ.
        ASSERT_EQ(characters.empty(), line.empty()) << "not UTF-8: " << line;
        EXPECT_LE(characters.size(), 59u) << line;
        EXPECT_TRUE(std::all_of(characters.begin(), characters.end(), [&](char32_t c) {
            return (c >= 0x20 && c < 0x7F) || guide.letters.find(c) != std::u32string_view::npos;
        })) << "a control character, or one " << guide.language << " does not write, in: " << line;
    }
}

TEST_P(GuideTest, BlocksAreSeparatedBySingleEmptyLines)
{
    const std::string text = readGuide(GetParam());
    // front() and back() below need at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), '\n') << "the guide starts with an empty line";
    EXPECT_EQ(text.back(), '\n') << "the last line has no line end";
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << "two empty lines in a row";
    // The search above needs three line ends in a row, so an empty line at the very end, with only
    // two, is looked for here. The min keeps substr in range for a text of one character.
    EXPECT_NE(text.substr(text.size() - std::min<std::size_t>(2, text.size())), "\n\n") << "an empty last line";
}

TEST_P(GuideTest, HasItsThreeSectionsInOrder)
{
    const Guide& guide = GetParam();
    const std::vector<Block> blocks = guideBlocks(guide);
    ASSERT_FALSE(blocks.empty());
    EXPECT_TRUE(isHeading(blocks.front())) << "the guide opens with a heading";

    const auto sections = sectionsOf(guide);
    // Must stop the test on a mismatch, as the loop uses the same index for the headings and the
    // paragraph counts.
    ASSERT_EQ(sections.size(), guide.headings.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& [heading, paragraphs] = sections[i];
        EXPECT_EQ(heading, guide.headings[i]);
        if (sectionParagraphs[i])
            EXPECT_EQ(paragraphs, sectionParagraphs[i]) << heading;
        else
            EXPECT_GT(paragraphs, 0u) << heading;
    }
}

// A translation says all the English guide says: no paragraph lost or split.
TEST(Guides, TranslationsHaveTheParagraphsOfTheEnglishGuide)
{
    const auto english = sectionsOf(guides.front());
    for (std::size_t g = 1; g < guides.size(); ++g) {
        const auto sections = sectionsOf(guides[g]);
        ASSERT_EQ(sections.size(), english.size()) << guides[g].language;
        for (std::size_t i = 0; i < sections.size(); ++i)
            EXPECT_EQ(sections[i].second, english[i].second) << guides[g].language << ": " << sections[i].first;
    }
}

TEST_P(GuideTest, HeadingsStandAloneUnderlinedByHyphensOfTheirLength)
{
    for (const Block& block : guideBlocks(GetParam())) {
        if (!isHeading(block))
            continue;
        EXPECT_EQ(block.size(), 2u) << "a heading is followed by an empty line: " << block[0];
        // Counted in characters: "Introducción" needs 12 hyphens, though its ó makes it 13 bytes
        // long.
        EXPECT_EQ(block[1], std::string(charactersOf(block[0]).size(), '-')) << block[0];
    }
}

TEST_P(GuideTest, ParagraphLinesButTheLastEndInOneBlank)
{
    for (const Block& block : guideBlocks(GetParam())) {
        if (isHeading(block))
            continue;
        for (std::size_t i = 0; i < block.size(); ++i) {
            const std::string& line = block[i];
            EXPECT_FALSE(isHyphens(line)) << "an underline without its heading";
            // front() and back() are valid here because guideBlocks puts no empty line into a
            // block.
            EXPECT_NE(line.front(), ' ') << line;
            // In a paragraph of three lines the first two must end in exactly one blank and the
            // third in none.
            if (i + 1 < block.size()) {
                EXPECT_EQ(line.back(), ' ') << "a paragraph line without its trailing blank: " << line;
                EXPECT_NE(line.substr(line.size() - std::min<std::size_t>(2, line.size())), "  ") << line;
            } else {
                EXPECT_NE(line.back(), ' ') << "a trailing blank on a paragraph's last line: " << line;
            }
        }
    }
}
