#include "core/Calendar.h"

namespace {
constexpr int daysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1 March of year 0 of the proleptic calendar; a year taken to start in March puts the
// leap day last, so each month's first day follows from a fixed 153-day cycle of five months.
long daysFromEpoch(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;   // y >= 0 for years from 1
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return long(era) * 146097 + dayOfEra;
}
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : daysPerMonth[month - 1];
}

bool DateExists(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

int DayOfWeek(int year, int month, int day)
{
    // 1 March of year 0 was a Wednesday (Sunday 0).
    return int((daysFromEpoch(year, month, day) + 3) % 7) + 1;
}

int WeekdayOfColumn(int column, int startOfWeek)
{
    return (startOfWeek + column) % 7;
}

MonthGrid LayOutMonth(int year, int month, int startOfWeek)
{
    const int weekday = DayOfWeek(year, month, 1);
    int offset = 2 - (weekday - startOfWeek + 7) % 7;
    // An offset of 2 would put the 1st in column 6 of row 0; it starts row 1 under its weekday instead.
    if (offset == 2)
        offset = -5;
    return {offset, DaysInMonth(year, month)};
}

int CellDay(const MonthGrid& grid, int column, int row)
{
    if (column < 0 || column >= GridColumns || row < 1 || row >= GridRows)
        return 0;
    const int number = grid.offset + column + 7 * (row - 1);
    return number >= 1 && number <= grid.days ? number : 0;
}

GridCell DayCell(const MonthGrid& grid, int day)
{
    const int index = day - grid.offset;   // never negative: the offset is at most 1
    return {index % 7, index / 7 + 1};
}
