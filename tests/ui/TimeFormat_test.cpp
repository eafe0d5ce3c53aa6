/*
 * Checks the clock text in two stages: formatTime with settings written by hand, then
 * localeTimeFormat feeding formatTime with the settings it reads from named locales.
 */
#include "ui/TimeFormat.h"

#include <gtest/gtest.h>

TEST(TimeFormatting, FollowsTheFourLocaleSettings)
{
    struct Case {
        const char* name;
        TimeFormat format;
        int hour, minute, second;
        const char* expected;
    };
    // The two flags are the leading zero on the hour, then the twelve-hour clock.
    const TimeFormat us{false, true, ":", "AM", "PM"};
    const TimeFormat german{true, false, ":", "", ""};
    // On the twelve-hour clock 15 becomes 3, while 0 and 12 both show 12 and differ only in the
    // suffix. Minutes and seconds keep two digits in every case, and an empty suffix leaves no
    // trailing space.
    const Case cases[] = {
        {"afternoon, twelve-hour", us, 15, 15, 9, "3:15:09 PM"},
        {"midnight is twelve", us, 0, 0, 0, "12:00:00 AM"},
        {"noon is PM", us, 12, 0, 5, "12:00:05 PM"},
        {"before noon", us, 11, 59, 59, "11:59:59 AM"},
        {"leading zero, 24-hour", german, 9, 0, 0, "09:00:00"},
        {"24-hour evening", german, 23, 5, 6, "23:05:06"},
        {"leading zero on a twelve-hour clock", {true, true, ":", "am", "pm"}, 13, 1, 2, "01:01:02 pm"},
        {"other separator", {false, false, ".", "", ""}, 7, 8, 9, "7.08.09"},
        {"fall-backs", TimeFormat{}, 21, 30, 0, "9:30:00 pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTime(c.format, c.hour, c.minute, c.second), QString::fromUtf8(c.expected)) << c.name;
}

TEST(TimeFormatting, ReadsTheFourSettingsOfRealLocales)
{
    struct Case {
        const char* locale;
        const char* afternoon;   // 15:15:09
        const char* morning;     // 09:00:00
    };
    // The afternoon time shows which clock is used, the morning one whether the hour is padded:
    // ja_JP has 24 hours without a leading zero.
    const Case cases[] = {
        {"en_US", "3:15:09 PM", "9:00:00 AM"},
        {"de_DE", "15:15:09", "09:00:00"},
        {"fr_FR", "15:15:09", "09:00:00"},
        {"en_GB", "15:15:09", "09:00:00"},
        {"ja_JP", "15:15:09", "9:00:00"},   // the long pattern spells out 時 and 分; the separator is ":"
        {"ko_KR", "3:15:09 \uc624\ud6c4", "9:00:00 \uc624\uc804"},
        {"fi_FI", "15.15.09", "9.00.00"},
        {"C", "15:15:09", "09:00:00"},
    };
    for (const Case& c : cases) {
        const TimeFormat format = localeTimeFormat(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(formatTime(format, 15, 15, 9).toStdString(), c.afternoon) << c.locale;
        EXPECT_EQ(formatTime(format, 9, 0, 0).toStdString(), c.morning) << c.locale;
    }
}
