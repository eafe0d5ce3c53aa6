// The verse lookup and the verse-file check against reading the same file alone (1 MiB blocks, as
// `dd bs=1M` to /dev/null) and a plain memchr line count, on two shapes of file: each day one long
// verse of short lines, and many short verses as the bundled file holds them.
// Usage: verse_bench [MEGABYTES [ROUNDS]]; default 100 MB files, 5 rounds.
// verse_bench --calendar [MEGABYTES [ROUNDS]]: a month's 31 days looked up one after another as the
// calendar does, through the key offsets and in full; default a 1000 MB file. Run by hand.
#include "core/Verse.h"
#include "core/VerseCheck.h"
#include "core/VerseIndex.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A verse file of short lines: all 366 days, each a long verse of lines about 40 bytes long.
void makeVerseFile(const std::string& path, std::size_t bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs("Bench verses\r\n; generated: [MMDD], the verse, [end]\r\n", out);
    const std::size_t perDay = bytes / YearDays;
    for (std::size_t day = 0; day < YearDays; ++day) {
        std::string section = DayKey(day) + "\r\n";
        for (int line = 0; section.size() < perDay; ++line)
            section += "  Line " + std::to_string(line) + " of a short verse for the day\r\n";
        section += "[end]\r\n\r\n";
        std::fwrite(section.data(), 1, section.size(), out);
    }
    std::fclose(out);
}

// Short verses as the bundled file holds them: four lines and a reference, the keys in turn.
void makeShortVersesFile(const std::string& path, std::size_t bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs("Bench verses\r\nEach day: a line [MMDD], the verse, its reference, a line [end].\r\n\r\n", out);
    std::string section;
    for (std::size_t written = 0, day = 0; written < bytes; written += section.size(), day = (day + 1) % YearDays) {
        section = DayKey(day) + "\r\n";
        for (int line = 0; line < 4; ++line)
            section += "A line of a short verse, as long as the lines of a book " + std::to_string(line) + "\r\n";
        section += "Book 3:" + std::to_string(day) + "\r\n[end]\r\n\r\n";
        std::fwrite(section.data(), 1, section.size(), out);
    }
    std::fclose(out);
}

// What the lookup is held against: reading the file, nothing else.
std::size_t readAlone(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> block(1024 * 1024);
    std::size_t bytes = 0;
    for (ssize_t count; (count = ::read(fd, block.data(), block.size())) > 0;)
        bytes += static_cast<std::size_t>(count);
    ::close(fd);
    return bytes;
}

// The floor: every line end found with memchr over large blocks, nothing else.
std::size_t countLines(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> block(64 * 1024);
    std::size_t lines = 0;
    for (ssize_t count; (count = ::read(fd, block.data(), block.size())) > 0;) {
        const char* at = block.data();
        const char* end = at + count;
        while (const void* cr = std::memchr(at, '\r', end - at)) {
            ++lines;
            at = static_cast<const char*>(cr) + 1;
        }
    }
    ::close(fd);
    return lines;
}

struct Measure {
    double seconds = 0;
    long peakKb = 0;  // the child's peak resident memory
};

// Runs work in a child of its own, so that each has its own peak memory.
Measure inChild(const std::function<std::size_t()>& work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(1);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const auto start = std::chrono::steady_clock::now();
        volatile std::size_t result = work();
        (void)result;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (::write(pipeFds[1], &seconds, sizeof seconds) != sizeof seconds)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Measure measure;
    if (::read(pipeFds[0], &measure.seconds, sizeof measure.seconds) != sizeof measure.seconds)
        std::exit(1);
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    measure.peakKb = usage.ru_maxrss;
    return measure;
}

struct Series {
    const char* name;
    std::function<std::size_t()> work;
    std::vector<Measure> rounds;

    double bestSeconds() const
    {
        const auto faster = [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; };
        return std::min_element(rounds.begin(), rounds.end(), faster)->seconds;
    }
    double medianSeconds() const
    {
        std::vector<double> times;
        for (const Measure& m : rounds)
            times.push_back(m.seconds);
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
    long peakKb() const
    {
        const auto smaller = [](const Measure& a, const Measure& b) { return a.peakKb < b.peakKb; };
        return std::max_element(rounds.begin(), rounds.end(), smaller)->peakKb;
    }
};

// The ratio of the two in each round, as its median and its spread over the rounds.
void ratio(const char* what, const Series& s, const Series& base)
{
    std::vector<double> ratios;
    for (std::size_t round = 0; round < s.rounds.size(); ++round)
        ratios.push_back(s.rounds[round].seconds / base.rounds[round].seconds);
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-28s %.2f (%.2f to %.2f)\n", what, ratios[ratios.size() / 2], ratios.front(), ratios.back());
}
}

// A month's days at the calendar: through the key offsets (the first lookup scans the file) and in
// full, each lookup timed alone; the longest is the longest the window would stand still.
int calendar(const std::string& folder, std::size_t megabytes, int roundCount)
{
    const std::string path = folder + "/Verse.txt";
    makeVerseFile(path, megabytes * 1000 * 1000);
    readAlone(path);
    const auto timed = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> firsts, laters, fulls;
    for (int round = 0; round < roundCount; ++round) {
        VerseIndex index;
        double full = 0;
        for (int day = 1; day <= 31; ++day) {
            const std::string key = "[12" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "]";
            const double seconds = timed([&] { index.lookUp(path, key); });
            (day == 1 ? firsts : laters).push_back(seconds);
            full = std::max(full, timed([&] { ReadVerseLines(path, FileKinds::Regular, key); }));
        }
        fulls.push_back(full);
    }
    const auto show = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-40s %9.3f ms (%.3f to %.3f)\n", what, v[v.size() / 2] * 1000, v.front() * 1000, v.back() * 1000);
        return v[v.size() / 2];
    };
    std::printf("file: %.1f MB, the days of December, %d rounds: median (lowest to highest)\n",
                static_cast<double>(fs::file_size(path)) / 1e6, roundCount);
    const double full = show("full lookup, the slowest of 31", fulls);
    const double first = show("offsets: first lookup (the scan)", firsts);
    const double later = show("offsets: each later lookup", laters);
    std::printf("ratios to the slowest full lookup: scan %.2f, later lookup %.5f\n", first / full, later / full);
    return 0;
}

int main(int argc, char** argv)
{
    const bool calendarMode = argc > 1 && std::string(argv[1]) == "--calendar";
    if (calendarMode) {
        --argc;
        ++argv;
    }
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : calendarMode ? 1000 : 100;
    const int roundCount = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string folder = (fs::temp_directory_path() / "verse-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    if (calendarMode) {
        const int status = calendar(folder, megabytes, roundCount);
        fs::remove_all(folder);
        return status;
    }
    const std::string path = folder + "/Verse.txt";
    const std::string shortPath = folder + "/Short.txt";
    makeVerseFile(path, megabytes * 1000 * 1000);
    makeShortVersesFile(shortPath, megabytes * 1000 * 1000);
    const double fileMb = static_cast<double>(fs::file_size(path)) / 1e6;

    std::size_t problems = 0;
    std::vector<Series> series{
        {"read alone, 1 MiB blocks", [&] { return readAlone(path); }, {}},
        {"memchr line count", [&] { return countLines(path); }, {}},
        {"lookup, missing key", [&] { return ReadVerseLines(path, FileKinds::Regular, "[0000]").size(); }, {}},
        {"check", [&] { return CheckVerseFile(path, FileKinds::Regular, [](const VerseFinding&) {})->problems; }, {}},
        {"short verses: read alone", [&] { return readAlone(shortPath); }, {}},
        {"short verses: lookup", [&] { return ReadVerseLines(shortPath, FileKinds::Regular, "[0000]").size(); }, {}},
    };
    CheckVerseFile(path, FileKinds::Regular, [&problems](const VerseFinding& finding) {
        ++problems;
        std::printf("finding: %zu: %s\n", finding.line, finding.text.c_str());
    });
    readAlone(path);  // the files in the page cache before the first round
    readAlone(shortPath);
    for (int round = 0; round < roundCount; ++round)
        for (Series& s : series)
            s.rounds.push_back(inChild(s.work));

    std::printf("files: %.1f MB and %.1f MB, %d rounds, %zu findings\n", fileMb,
                static_cast<double>(fs::file_size(shortPath)) / 1e6, roundCount, problems);
    std::printf("%-26s %10s %10s %10s\n", "", "best MB/s", "median", "peak RSS");
    for (const Series& s : series)
        std::printf("%-26s %10.0f %10.0f %8ld kB\n", s.name, fileMb / s.bestSeconds(), fileMb / s.medianSeconds(),
                    s.peakKb());
    const Series& read = series[0];
    const Series& baseline = series[1];
    const Series& lookup = series[2];
    const Series& check = series[3];
    ratio("lookup time / read time", lookup, read);
    ratio("short verses: lookup / read", series[5], series[4]);
    ratio("lookup time / memchr time", lookup, baseline);
    ratio("check time / lookup time", check, lookup);
    std::printf("peak RSS above reading alone: lookup %+ld kB, short verses %+ld kB, check %+ld kB\n",
                lookup.peakKb() - read.peakKb(), series[5].peakKb() - series[4].peakKb(),
                check.peakKb() - read.peakKb());
    fs::remove_all(folder);
    return 0;
}
