#pragma once

// The key line that names a day in the verse file: "[MMDD]", the month and the day two digits each.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct MonthDay {
    int month = 0;
    int day = 0;
};

// Days of the year in order, 0101 to 1231 with 0229 (index 59): a section serves its day in every
// year, so February has its 29th.
inline constexpr std::size_t YearDays = 366;
MonthDay MonthDayOf(std::size_t dayOfYear);
// Nothing for a date that no year has.
std::optional<std::size_t> DayOfYear(MonthDay date);

// A month or a day of the month as the key writes it: two digits at the least ("7" becomes "07").
std::string TwoDigits(std::string number);
// The digits "MMDD" of a day.
std::string KeyDigits(MonthDay date);
// The key line of the digits of a day, "[MMDD]", taken as they are.
std::string KeyLine(std::string_view digits);
std::string KeyLine(MonthDay date);
std::string DayKey(std::size_t dayOfYear);

// A line with the shape of a key: "[", four digits, "]".
inline bool HasKeyShape(std::string_view line)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return line.size() == 6 && line[0] == '[' && digit(line[1]) && digit(line[2]) && digit(line[3]) && digit(line[4])
           && line[5] == ']';
}

// The month and the day that a line of that shape names, a real day or not ("[1399]" is 13, 99).
inline MonthDay KeyDate(std::string_view keyShaped)
{
    const auto number = [keyShaped](std::size_t at) { return (keyShaped[at] - '0') * 10 + (keyShaped[at + 1] - '0'); };
    return {number(1), number(3)};
}
