/*
 * Checks the table of named colours, the conversions between a colour and its text, and the step
 * that turns system colours into real ones. A value with its top bit set stands for a system
 * colour, so as a signed TColor it is negative; the tables write such values as unsigned hex and
 * cast them. ColorToText prefers a name and falls back to "$" with eight hex digits, and
 * TextToColor has to read back both forms.
 */
#include "core/Colors.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {
struct ShownCase {
    std::uint32_t color;
    const char* text;
    const char* shown;
};

// What a combo box shows: the text without its first two characters, at most 12.
const std::array shownCases = {
    ShownCase{0x00FFFFFF, "clWhite", "White"},
    ShownCase{0x000000FF, "clRed", "Red"},
    ShownCase{0x00123456, "$00123456", "0123456"},
    ShownCase{0x00ABCDEF, "$00ABCDEF", "0ABCDEF"},
    ShownCase{0x1FFFFFFF, "clNone", "None"},
    ShownCase{0x8000000F, "clBtnFace", "BtnFace"},
    ShownCase{0x80000013, "clInactiveCaptionText", "InactiveCapt"},
    ShownCase{0x80000019, "$80000019", "0000019"},
    ShownCase{0xFFFFFFFF, "$FFFFFFFF", "FFFFFFF"},
    ShownCase{0x80000018, "clInfoBk", "InfoBk"},
    ShownCase{0x80000000, "clScrollBar", "ScrollBar"},
};

struct TextCase {
    const char* name;
    const char* text;
    TColor color;
};

// Names match in any mix of case. Hex is read as a 32-bit pattern, so "$80000019" gives a negative
// colour.
const std::array textCases = {
    TextCase{"name as listed", "clRed", 255},
    TextCase{"lower case", "clred", 255},
    TextCase{"upper case", "CLWHITE", 16777215},
    TextCase{"mixed case system", "CLbtnFACE", static_cast<TColor>(0x8000000F)},
    TextCase{"digit in name", "CL3dDKSHADOW", static_cast<TColor>(0x80000015)},
    TextCase{"none", "clNone", 536870911},
    TextCase{"hex", "$00ABCDEF", 0x00ABCDEF},
    TextCase{"hex lower", "$ff", 255},
    TextCase{"hex pattern", "$80000019", static_cast<TColor>(0x80000019)},
    TextCase{"decimal", "65280", 65280},
    TextCase{"negative decimal", "-1", -1},
    TextCase{"leading blanks", "  12", 12},
};

// 2147483648 is one above the largest signed 32-bit number, and "$100000000" needs 33 bits. Blanks
// may lead a number, as in "  12", but may not stand before or after a name.
const std::array badTexts = {"clXYZ", "c", "cl", "", "0xff", "clRed ", " clRed", "12pt", "2147483648", "$100000000"};
}

TEST(Colors, TableHasEveryRowOnce)
{
    std::set<std::string_view> names;
    std::set<TColor> values;
    for (const auto& entry : ColorIdents) {
        names.insert(entry.name);
        values.insert(entry.value);
    }
    // A set drops duplicates, so equal sizes prove that no name or value occurs twice. Unique
    // values let a colour lead back to one name.
    EXPECT_EQ(names.size(), ColorIdents.size());
    EXPECT_EQ(values.size(), ColorIdents.size());
    EXPECT_EQ(ColorIdents[0].name, "clBlack");
    EXPECT_EQ(ColorIdents[15].name, "clWhite");
    EXPECT_EQ(ColorIdents[15].value, 16777215);
    EXPECT_EQ(ColorIdents[41].name, "clNone");
    // Rows 16 to 40 hold the system colours in index order: row 31 is 0x80000000 + 15, clBtnFace.
    for (std::size_t row = 16; row <= 40; ++row)
        EXPECT_EQ(ColorIdents[row].value, static_cast<TColor>(0x80000000u + (row - 16))) << ColorIdents[row].name;
}

TEST(Colors, ShownText)
{
    for (const auto& c : shownCases) {
        const std::string text = ColorToText(static_cast<TColor>(c.color));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.substr(2, 12), c.shown) << c.text;
    }
}

TEST(Colors, TextToColorReadsNamesThenIntegers)
{
    for (const auto& c : textCases)
        EXPECT_EQ(TextToColor(c.text), c.color) << c.name;
}

TEST(Colors, TextToColorRefusesOtherTexts)
{
    for (const char* text : badTexts) {
        // Caught by hand because the message matters as well as the type: it must quote the text
        // exactly as given, blanks included.
        try {
            TextToColor(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(Colors, TextRoundTrips)
{
    for (const auto& entry : ColorIdents)
        EXPECT_EQ(TextToColor(ColorToText(entry.value)), entry.value) << entry.name;
    // These have no name and so go through hex: -1 becomes "$FFFFFFFF" and must return as -1.
    for (TColor color : {0x00123456, -1, static_cast<TColor>(0x800000FF)})
        EXPECT_EQ(TextToColor(ColorToText(color)), color);
}

TEST(Colors, ResolveAsksForSystemColoursOnly)
{
    std::vector<int> asked;
    // Records each index it is asked for and answers with a value that depends on it, so a wrong
    // index shows in the result too.
    const SystemColorLookup lookup = [&asked](int index) {
        asked.push_back(index);
        return 0x010203 + index;
    };
    EXPECT_EQ(ResolveColor(0x00ABCDEF, lookup), 0x00ABCDEF);
    EXPECT_EQ(ResolveColor(0x1FFFFFFF, lookup), 0x1FFFFFFF);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ResolveColor(static_cast<TColor>(0x8000000F), lookup), 0x010203 + 15);
    // Only the low byte is the index, so 0x80001234 asks for 0x34.
    EXPECT_EQ(ResolveColor(static_cast<TColor>(0x80001234), lookup), 0x010203 + 0x34);
    EXPECT_EQ(asked, (std::vector<int>{15, 0x34}));
}
