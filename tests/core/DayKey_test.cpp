/*
 * Checks the "[MMDD]" lines that mark a day in a verse file, in both directions. Days are counted
 * from 0 in a year that always includes 29 February, so a date keeps the same number in common and
 * leap years. The shape of a key is tested apart from its date, because a line can look like a key
 * and name no day.
 */
#include "core/DayKey.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {
// The key's padding of a number given as text: a second padding changes nothing, and an empty
// text gains one zero.
TEST(TwoDigits, PadsToTwoDigitsAtTheLeast)
{
    const std::array<std::array<const char*, 2>, 7> cases{{
        {"3", "03"}, {"12", "12"}, {"01", "01"}, {"9", "09"}, {"123", "123"}, {"0", "00"}, {"", "0"},
    }};
    for (const auto& [number, padded] : cases) {
        EXPECT_EQ(TwoDigits(number), padded) << number;
        // Only the empty text changes on the second pass: it becomes "0" first and then "00".
        EXPECT_EQ(TwoDigits(TwoDigits(number)), std::string(padded).size() < 2 ? "00" : padded) << "twice, " << number;
    }
}

struct DayCase {
    std::size_t dayOfYear;
    std::string_view key;
};

// January and February up to the 28th take 31 + 28 = 59 days, numbered 0 to 58, so 59 is 29
// February and 60 is 1 March.
constexpr std::array dayCases{
    DayCase{0, "[0101]"}, DayCase{30, "[0131]"}, DayCase{31, "[0201]"}, DayCase{59, "[0229]"},
    DayCase{60, "[0301]"}, DayCase{358, "[1224]"}, DayCase{365, "[1231]"},
};

TEST(DayKey, NamesEachDayOfTheYearWithTwoDigitsForMonthAndDay)
{
    for (const DayCase& c : dayCases)
        EXPECT_EQ(DayKey(c.dayOfYear), c.key) << c.dayOfYear;
}

TEST(DayKey, ParsesBackToTheDayItWasBuiltFrom)
{
    for (std::size_t day = 0; day < YearDays; ++day) {
        const std::string key = DayKey(day);
        // Asserted first, since KeyDate is meant for lines that have the shape of a key.
        ASSERT_TRUE(HasKeyShape(key)) << key;
        EXPECT_EQ(DayOfYear(KeyDate(key)), day) << key;
        // Builds the key a second way, from month and day through digits to the line, and both
        // must agree.
        EXPECT_EQ(KeyLine(KeyDigits(MonthDayOf(day))), key);
    }
}

struct ShapeCase {
    std::string_view line;
    bool keyShaped;
    int month;
    int day;
};

constexpr std::array shapeCases{
    ShapeCase{"[1225]", true, 12, 25}, ShapeCase{"[0000]", true, 0, 0}, ShapeCase{"[1399]", true, 13, 99},
    ShapeCase{"[123]", false, 0, 0}, ShapeCase{"[12345]", false, 0, 0}, ShapeCase{"[12a5]", false, 0, 0},
    ShapeCase{"[1225] ", false, 0, 0}, ShapeCase{" [1225]", false, 0, 0}, ShapeCase{"(1225)", false, 0, 0}, ShapeCase{"", false, 0, 0},
};

TEST(KeyDate, TakesTheMonthAndDayOfAnyKeyShapedLine)
{
    for (const ShapeCase& c : shapeCases) {
        ASSERT_EQ(HasKeyShape(c.line), c.keyShaped) << c.line;
        if (!c.keyShaped)
            continue;
        EXPECT_EQ(KeyDate(c.line).month, c.month) << c.line;
        EXPECT_EQ(KeyDate(c.line).day, c.day) << c.line;
        // "[0000]" and "[1399]" have the shape, but DayOfYear must give no value for them.
        EXPECT_EQ(DayOfYear(KeyDate(c.line)).has_value(), c.month >= 1 && c.month <= 12 && c.day >= 1) << c.line;
    }
}
}
