#pragma once

#include <functional>

// The machine's local date and time, to the second.
struct TDateTime {
    unsigned short year = 0, month = 0, day = 0;
    unsigned short hour = 0, minute = 0, second = 0;
};

TDateTime Now();
bool IsSameDate(const TDateTime& a, const TDateTime& b);

// Tests put a fixed clock here; an empty function brings back the machine's clock.
void SetClock(std::function<TDateTime()> source);
