/*
 * Reads the layout of a clock time out of a locale's short time pattern and writes times in that
 * layout. localeTimeFormat starts from the struct's fall-backs and replaces only what the locale
 * answers; formatTime works from the struct alone, so one result can serve many calls.
 */
#include "ui/TimeFormat.h"

#include <QRegularExpression>

TimeFormat localeTimeFormat(const QLocale& locale)
{
    TimeFormat format;
    // The short pattern is the locale's plain hours-and-minutes form; the long one may spell the
    // units out ("H時mm分ss秒"), which holds no separator.
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hours = pattern.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hours < 0)
        return format;   // the locale gives no answer: the fall-backs stand
    // The size test keeps at(hours + 1) inside a pattern that ends in a single hour letter.
    // "HH:mm" gives a leading zero, "h:mm AP" none.
    format.leadingZero = pattern.mid(hours, 2).size() == 2 && pattern.at(hours + 1) == pattern.at(hours);
    format.twelveHour = pattern.contains(QLatin1String("AP"), Qt::CaseInsensitive)
                        || pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    qsizetype after = hours;
    while (after < pattern.size() && (pattern.at(after) == QLatin1Char('h') || pattern.at(after) == QLatin1Char('H')))
        ++after;
    qsizetype end = after;
    while (end < pattern.size() && pattern.at(end) != QLatin1Char('m'))
        ++end;
    // With "HH:mm", after is 2 and end is 3, so the separator is ":". Where no minutes follow, or
    // they follow the hours directly, the fall-back stays.
    if (end > after && end < pattern.size())
        format.separator = pattern.mid(after, end - after).remove(QLatin1Char('\''));
    if (!locale.amText().isEmpty())
        format.am = locale.amText();
    if (!locale.pmText().isEmpty())
        format.pm = locale.pmText();
    return format;
}

QString formatTime(const TimeFormat& format, int hour, int minute, int second)
{
    int shownHour = hour;
    if (format.twelveHour) {
        // Hours 0 and 12 both leave 0 and show as 12; 13 shows as 1.
        shownHour = hour % 12;
        if (shownHour == 0)
            shownHour = 12;
    }
    QString text = format.leadingZero ? QStringLiteral("%1").arg(shownHour, 2, 10, QLatin1Char('0'))
                                      : QString::number(shownHour);
    text += format.separator + QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    text += format.separator + QStringLiteral("%1").arg(second, 2, 10, QLatin1Char('0'));
    if (format.twelveHour)
        text += QLatin1Char(' ') + (hour < 12 ? format.am : format.pm);
    return text;
}
