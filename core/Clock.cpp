/*
 * Gives the local time from the machine, or from a replacement source that SetClock stores and Now
 * asks first.
 */
#include "core/Clock.h"

#include <ctime>

namespace {
std::function<TDateTime()>& clockSource()
{
    static std::function<TDateTime()> source;
    return source;
}
}

TDateTime Now()
{
    if (clockSource())
        return clockSource()();
    // The time zone is read again, so a change of it shows at the next tick.
    tzset();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0, so a tm_year of 100 and a tm_mon of
    // 1 become February 2000.
    return {static_cast<unsigned short>(local.tm_year + 1900), static_cast<unsigned short>(local.tm_mon + 1),
            static_cast<unsigned short>(local.tm_mday), static_cast<unsigned short>(local.tm_hour),
            static_cast<unsigned short>(local.tm_min), static_cast<unsigned short>(local.tm_sec)};
}

bool IsSameDate(const TDateTime& a, const TDateTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

void SetClock(std::function<TDateTime()> source)
{
    clockSource() = std::move(source);
}
