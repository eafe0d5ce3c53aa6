#pragma once

#include <QLocale>
#include <QString>

// The long time format from the locale's four time settings.
struct TimeFormat {
    bool leadingZero = false;
    bool twelveHour = true;
    QString separator = QStringLiteral(":");
    QString am = QStringLiteral("am");
    QString pm = QStringLiteral("pm");
};
TimeFormat localeTimeFormat(const QLocale& locale = QLocale::system());   // with the fall-backs above
QString formatTime(const TimeFormat& format, int hour, int minute, int second);
