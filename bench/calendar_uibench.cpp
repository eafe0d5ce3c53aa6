// The calendar's lookups on a big verse file, as the window makes them: a month's 31 days one after
// another, each through LoadVerse into the main display, timed alone; the longest is the longest the
// window stands still (the clock cannot tick during a lookup). Usage: calendar_uibench VERSE_FILE.
// Make the file with verse_bench's shape, e.g. by hand: verse_bench --calendar keeps none.
#include "core/DayKey.h"
#include "core/Settings.h"
#include "core/Verse.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/VerseDisplay.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: calendar_uibench VERSE_FILE\n");
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("quillday97"));
    enterDataFolder();
    useConfigFolder();
    createWindows();
    frmMain->AppSettings.VerseName = argv[1];
    std::vector<double> times;
    for (int day = 1; day <= 31; ++day) {
        const std::string key = KeyLine(MonthDay{12, day});
        const auto start = std::chrono::steady_clock::now();
        frmMain->Memo1->LoadVerse(key);
        QApplication::processEvents();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double first = times.front();
    std::sort(times.begin() + 1, times.end());
    std::printf("first day %.1f ms; later days: median %.1f ms, %.1f to %.1f ms; lines shown %lld\n", first * 1000,
                times[16] * 1000, times[1] * 1000, times.back() * 1000,
                static_cast<long long>(frmMain->Memo1->lines().size()));
    return 0;
}
