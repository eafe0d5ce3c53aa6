#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The user guide shown in the about box: its form, not its wording. The box shows 59 columns of
// its fixed-pitch font, so the guide is broken by hand to fit.
namespace {
using Block = std::vector<std::string>;   // a heading with its underline, or a paragraph

std::string readGuide()
{
    std::ifstream in(QUILLDAY_GUIDE_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> guideLines()
{
    const std::string text = readGuide();
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<Block> guideBlocks()
{
    std::vector<Block> blocks(1);
    for (const std::string& line : guideLines()) {
        if (line.empty())
            blocks.emplace_back();
        else
            blocks.back().push_back(line);
    }
    return blocks;
}

bool isHyphens(const std::string& line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c == '-'; });
}

bool isHeading(const Block& block)
{
    return block.size() >= 2 && isHyphens(block[1]);
}

struct Section {
    const char* heading;
    std::size_t paragraphs;   // 0: any number but none
};

constexpr std::array sections = {
    Section{"Introduction", 0},
    Section{"New Features in this version", 3},
    Section{"The Verse File", 4},
};
}

TEST(Guide, IsThere)
{
    ASSERT_FALSE(readGuide().empty()) << QUILLDAY_GUIDE_FILE;
}

TEST(Guide, LinesFitTheBoxAndArePlainText)
{
    for (const std::string& line : guideLines()) {
        EXPECT_LE(line.size(), 59u) << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            << "control or non-ASCII byte in: " << line;
    }
}

TEST(Guide, BlocksAreSeparatedBySingleEmptyLines)
{
    const std::string text = readGuide();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), '\n') << "the guide starts with an empty line";
    EXPECT_EQ(text.back(), '\n') << "the last line has no line end";
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << "two empty lines in a row";
    EXPECT_NE(text.substr(text.size() - std::min<std::size_t>(2, text.size())), "\n\n") << "an empty last line";
}

TEST(Guide, HasItsThreeSectionsInOrder)
{
    const std::vector<Block> blocks = guideBlocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_TRUE(isHeading(blocks.front())) << "the guide opens with a heading";

    std::vector<std::string> headings;
    std::vector<std::size_t> paragraphs;
    for (const Block& block : blocks) {
        if (isHeading(block)) {
            headings.push_back(block[0]);
            paragraphs.push_back(0);
        } else if (!paragraphs.empty()) {
            ++paragraphs.back();
        }
    }
    ASSERT_EQ(headings.size(), sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(headings[i], sections[i].heading);
        if (sections[i].paragraphs)
            EXPECT_EQ(paragraphs[i], sections[i].paragraphs) << sections[i].heading;
        else
            EXPECT_GT(paragraphs[i], 0u) << sections[i].heading;
    }
}

TEST(Guide, HeadingsStandAloneUnderlinedByHyphensOfTheirLength)
{
    for (const Block& block : guideBlocks()) {
        if (!isHeading(block))
            continue;
        EXPECT_EQ(block.size(), 2u) << "a heading is followed by an empty line: " << block[0];
        EXPECT_EQ(block[1], std::string(block[0].size(), '-')) << block[0];
    }
}

TEST(Guide, ParagraphLinesButTheLastEndInOneBlank)
{
    for (const Block& block : guideBlocks()) {
        if (isHeading(block))
            continue;
        for (std::size_t i = 0; i < block.size(); ++i) {
            const std::string& line = block[i];
            EXPECT_FALSE(isHyphens(line)) << "an underline without its heading";
            EXPECT_NE(line.front(), ' ') << line;
            if (i + 1 < block.size()) {
                EXPECT_EQ(line.back(), ' ') << "a paragraph line without its trailing blank: " << line;
                EXPECT_NE(line.substr(line.size() - std::min<std::size_t>(2, line.size())), "  ") << line;
            } else {
                EXPECT_NE(line.back(), ' ') << "a trailing blank on a paragraph's last line: " << line;
            }
        }
    }
}
