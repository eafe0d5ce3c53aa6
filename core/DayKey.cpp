/*
 * Converts between a day's index, counted from 0 for 1 January, its month and day, and its
 * bracketed key, such as 59, 29 February and "[0229]".
 */
#include "core/DayKey.h"

#include "core/Calendar.h"

namespace {
// A leap year gives 29 February an index, so indexes run from 0 to 365.
constexpr int AnyLeapYear = 2000;
}

MonthDay MonthDayOf(std::size_t dayOfYear)
{
    int month = 1;
    int day = static_cast<int>(dayOfYear) + 1;
    // The index must not pass 365: DaysInMonth is 0 after December, and the loop would not end.
    while (day > DaysInMonth(AnyLeapYear, month)) {
        day -= DaysInMonth(AnyLeapYear, month);
        ++month;
    }
    return {month, day};
}

std::optional<std::size_t> DayOfYear(MonthDay date)
{
    // A month outside 1 to 12 has 0 days, so this rejects it too.
    if (date.day < 1 || date.day > DaysInMonth(AnyLeapYear, date.month))
        return std::nullopt;
    std::size_t index = date.day - 1;
    for (int month = 1; month < date.month; ++month)
        index += DaysInMonth(AnyLeapYear, month);
    return index;
}

std::string TwoDigits(std::string number)
{
    if (number.size() < 2)
        number.insert(0, 1, '0');
    return number;
}

std::string KeyDigits(MonthDay date)
{
    return TwoDigits(std::to_string(date.month)) + TwoDigits(std::to_string(date.day));
}

std::string KeyLine(std::string_view digits)
{
    return "[" + std::string(digits) + "]";
}

std::string KeyLine(MonthDay date)
{
    return KeyLine(KeyDigits(date));
}

std::string DayKey(std::size_t dayOfYear)
{
    return KeyLine(MonthDayOf(dayOfYear));
}
