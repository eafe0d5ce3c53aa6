/*
 * Pins the calendar arithmetic at its edges: leap years, month lengths, the range of valid dates,
 * weekdays and the month grid. The grid is tested in both directions, from cell to day with
 * CellDay and from day to cell with DayCell. Two weekday numberings meet here: DayOfWeek counts
 * Sunday as 1, while WeekdayOfColumn and the start of the week count it as 0.
 */
#include "core/Calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {
struct LeapCase {
    int year;
    bool leap;
};

// 1900 is divisible by 100 but not by 400, so it is a common year; 2000 is divisible by both.
// Years 1 and 4 show that the Gregorian rule is also applied to years before that calendar was in
// use.
constexpr std::array leapCases = {
    LeapCase{2024, true}, LeapCase{2025, false}, LeapCase{1900, false}, LeapCase{2000, true},
    LeapCase{1800, false}, LeapCase{1600, true}, LeapCase{4, true}, LeapCase{1, false},
};

TEST(Calendar, LeapYearsAreDivisibleByFourButNotByAHundredUnlessByFourHundred)
{
    for (const auto& c : leapCases) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
}

TEST(Calendar, MonthsHaveTheirFixedLengthsOutsideFebruary)
{
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(DaysInMonth(2023, month), days[month - 1]) << month;
    // A month outside 1 to 12 has 0 days and raises no error, so no day number can fall within it.
    EXPECT_EQ(DaysInMonth(2023, 0), 0);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

struct DateCase {
    const char* name;
    int year, month, day;
    bool exists;
};

// Each date that doesn't exist is wrong in one field only, so a failure points to the check that
// let it through.
constexpr std::array dateCases = {
    DateCase{"31 April", 2024, 4, 31, false},
    DateCase{"30 April", 2024, 4, 30, true},
    DateCase{"29 February of a leap year", 2024, 2, 29, true},
    DateCase{"29 February of a common year", 2025, 2, 29, false},
    DateCase{"day 0", 2024, 1, 0, false},
    DateCase{"month 0", 2024, 0, 1, false},
    DateCase{"month 13", 2024, 13, 1, false},
    DateCase{"first year", 1, 1, 1, true},
    DateCase{"year 0", 0, 1, 1, false},
    DateCase{"last year", 9999, 12, 31, true},
    DateCase{"year 10000", 10000, 1, 1, false},
};

TEST(Calendar, DateExistsOnlyWithinYearsOneToNineThousandNineHundredNinetyNine)
{
    for (const auto& c : dateCases)
        EXPECT_EQ(DateExists(c.year, c.month, c.day), c.exists) << c.name;
}

struct WeekdayCase {
    int year, month, day;
    int weekday;   // Sunday 1 .. Saturday 7
};

// The dates around the end of February 2000 test the leap day of a century year. 1 January is 7,
// and 29 February is 59 days later; 59 leaves 3 when divided by 7, and 7 + 3 wraps round to 3, a
// Tuesday.
constexpr std::array weekdayCases = {
    WeekdayCase{1970, 1, 1, 5},   WeekdayCase{2000, 1, 1, 7},  WeekdayCase{2000, 2, 29, 3},
    WeekdayCase{2000, 3, 1, 4},   WeekdayCase{2024, 2, 29, 5}, WeekdayCase{2023, 12, 31, 1},
    WeekdayCase{1900, 3, 1, 5},   WeekdayCase{1800, 1, 1, 4}, WeekdayCase{3000, 12, 31, 4},
    WeekdayCase{1, 1, 1, 2},      WeekdayCase{9999, 12, 31, 6},
};

TEST(Calendar, DayOfWeekCountsSundayAsOne)
{
    for (const auto& c : weekdayCases)
        EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday) << c.year << '-' << c.month << '-' << c.day;
}

TEST(Calendar, WeekdaysRunFromTheStartOfWeek)
{
    EXPECT_EQ(WeekdayOfColumn(0, 0), 0);
    EXPECT_EQ(WeekdayOfColumn(6, 0), 6);
    // With Monday first, the last column is 6 + 1 = 7, which must wrap to 0, Sunday.
    EXPECT_EQ(WeekdayOfColumn(6, 1), 0);
}

// Each row of the grid as its seven day numbers, 0 for a blank cell.
using GridRowsText = std::array<std::array<int, GridColumns>, GridRows - 1>;

// Row 0 of the grid is the header, so grid row 1 lands in rows[0].
GridRowsText dayRows(const MonthGrid& grid)
{
    GridRowsText rows{};
    for (int row = 1; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column)
            rows[row - 1][column] = CellDay(grid, column, row);
    return rows;
}

struct LayoutCase {
    const char* name;
    int year, month;
    // The number that column 0 of row 1 would hold if days ran on backwards, or 1 minus the column
    // of the first. March 2025 starts in column 6, giving -5; row 6, column 1 is then -5 + 1 + 5 *
    // 7 = 31.
    int offset;
    GridRowsText rows;
};

// March 2025 needs all six rows, while February 2015 fills exactly four and leaves two blank.
const std::array layoutCases = {
    LayoutCase{"31 days from a Saturday (March 2025)", 2025, 3, -5,
               {{{0, 0, 0, 0, 0, 0, 1},
                 {2, 3, 4, 5, 6, 7, 8},
                 {9, 10, 11, 12, 13, 14, 15},
                 {16, 17, 18, 19, 20, 21, 22},
                 {23, 24, 25, 26, 27, 28, 29},
                 {30, 31, 0, 0, 0, 0, 0}}}},
    LayoutCase{"common February from a Sunday (February 2015)", 2015, 2, 1,
               {{{1, 2, 3, 4, 5, 6, 7},
                 {8, 9, 10, 11, 12, 13, 14},
                 {15, 16, 17, 18, 19, 20, 21},
                 {22, 23, 24, 25, 26, 27, 28},
                 {0, 0, 0, 0, 0, 0, 0},
                 {0, 0, 0, 0, 0, 0, 0}}}},
    LayoutCase{"leap February from a Thursday (February 2024)", 2024, 2, -3,
               {{{0, 0, 0, 0, 1, 2, 3},
                 {4, 5, 6, 7, 8, 9, 10},
                 {11, 12, 13, 14, 15, 16, 17},
                 {18, 19, 20, 21, 22, 23, 24},
                 {25, 26, 27, 28, 29, 0, 0},
                 {0, 0, 0, 0, 0, 0, 0}}}},
};

TEST(Calendar, GridPutsTheFirstInRowOneUnderItsWeekday)
{
    for (const auto& c : layoutCases) {
        const MonthGrid grid = LayOutMonth(c.year, c.month, 0);
        EXPECT_EQ(grid.offset, c.offset) << c.name;
        EXPECT_EQ(dayRows(grid), c.rows) << c.name;
    }
}

TEST(Calendar, HeaderRowAndCellsOutsideTheGridHoldNoDay)
{
    const MonthGrid grid = LayOutMonth(2015, 2, 0);
    for (int column = 0; column < GridColumns; ++column)
        EXPECT_EQ(CellDay(grid, column, 0), 0) << column;
    // Plain arithmetic would find real days here: the offset is 1, so column -1 of row 2 gives 7
    // and column 7 of row 1 gives 8. CellDay must therefore check the column as well as the
    // resulting day.
    EXPECT_EQ(CellDay(grid, -1, 2), 0);
    EXPECT_EQ(CellDay(grid, 7, 1), 0);
    EXPECT_EQ(CellDay(grid, 0, 7), 0);
}

// Covers common and leap years, so a month of each length goes from day to cell and back.
TEST(Calendar, EveryDayHasTheCellThatShowsIt)
{
    for (int year : {2015, 2024, 2025})
        for (int month = 1; month <= 12; ++month) {
            const MonthGrid grid = LayOutMonth(year, month, 0);
            for (int day = 1; day <= grid.days; ++day) {
                const GridCell cell = DayCell(grid, day);
                EXPECT_EQ(CellDay(grid, cell.column, cell.row), day) << year << '-' << month << '-' << day;
            }
        }
}

TEST(Calendar, StartOfWeekShiftsTheColumns)
{
    // 1 March 2025 is a Saturday: with Monday first it stands in column 5.
    const MonthGrid grid = LayOutMonth(2025, 3, 1);
    // The offset is now 1 - 5 = -4, so column 5 gives 1, and column 4 gives 0, which is a blank
    // cell.
    EXPECT_EQ(CellDay(grid, 5, 1), 1);
    EXPECT_EQ(CellDay(grid, 4, 1), 0);
}
}
