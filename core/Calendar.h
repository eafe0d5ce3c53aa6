#pragma once

// Dates of the Gregorian calendar, carried back before its introduction, for years 1 to 9999.

bool IsLeapYear(int year);
// 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);
bool DateExists(int year, int month, int day);
// Sunday 1 to Saturday 7.
int DayOfWeek(int year, int month, int day);

// The month grid: 7 columns by 7 rows, row 0 naming the weekdays, rows 1 to 6 holding the days.
inline constexpr int GridColumns = 7;
inline constexpr int GridRows = 7;

// Column c shows weekday (startOfWeek + c) mod 7, counting Sunday as 0.
int WeekdayOfColumn(int column, int startOfWeek);

struct MonthGrid {
    int offset = 0;   // the cell in column c, row r stands for offset + c + 7 * (r - 1)
    int days = 0;     // days of the month; numbers outside 1..days leave their cell blank
};

MonthGrid LayOutMonth(int year, int month, int startOfWeek);

// The day in a cell, 0 for a blank cell, the header row or a cell outside the grid.
int CellDay(const MonthGrid& grid, int column, int row);

struct GridCell {
    int column = 0;
    int row = 0;
};

// The cell that shows day, which must lie in 1..grid.days.
GridCell DayCell(const MonthGrid& grid, int day);
