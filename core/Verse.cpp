#include "core/Verse.h"

#include "core/Clock.h"
#include "core/DayKey.h"
#include "core/Settings.h"
#include "core/VerseIndex.h"
#include "core/VerseScanner.h"

std::string VerseMonth;
std::string VerseDay;
std::string VerseKey;

VerseLookup FindVerse(VerseScanner& scanner, std::string_view key)
{
    VerseLookup result;
    const std::optional<std::size_t> keyLine = scanner.FindLine(key);
    result.found = keyLine.has_value();
    result.keyLine = keyLine.value_or(0);
    // The copy runs even when the search reached the end, which gives the one empty line.
    CopyVerse(scanner, result);
    return result;
}

void CopyVerse(VerseScanner& scanner, VerseLookup& result)
{
    // No SkipBlanks between the key line and the first verse line: that line is kept as stored.
    for (;;) {
        const std::size_t line = scanner.lineNumber();
        const std::string_view text = scanner.ReadLine();
        if (text == EndLine) {
            result.endLine = line;
            break;
        }
        result.lines.emplace_back(text);
        if (scanner.SkipBlanks())
            break;
    }
}

std::optional<VerseLines> TryReadVerseLines(const std::string& fileName, FileKinds kinds, std::string_view key)
{
    FileSource file(fileName, kinds);
    if (!file.isOpen())
        return std::nullopt;
    VerseScanner scanner(file);
    return FindVerse(scanner, key).lines;
}

VerseLines ReadVerseLines(const std::string& fileName, FileKinds kinds, std::string_view key)
{
    return TryReadVerseLines(fileName, kinds, key).value_or(VerseLines{});
}

void MakeVerseKey()
{
    VerseMonth = TwoDigits(std::move(VerseMonth));
    VerseDay = TwoDigits(std::move(VerseDay));
    VerseKey = KeyLine(VerseMonth + VerseDay);
}

void SetVerseDay(const TDateTime& day)
{
    VerseMonth = std::to_string(day.month);
    VerseDay = std::to_string(day.day);
    MakeVerseKey();
}

void SetTodayKey()
{
    SetVerseDay(Now());
}

bool IsVerseDay(const TDateTime& date)
{
    return VerseMonth == TwoDigits(std::to_string(date.month)) && VerseDay == TwoDigits(std::to_string(date.day));
}

namespace {
VerseLines readSettingsVerse(std::string_view key)
{
    // An empty name would mean standard input; a desktop program must never wait on it.
    if (AppSettings.VerseName.empty())
        return {};
    // The calendar looks up day after day in the same file: its key offsets serve them all.
    static VerseIndex index;
    return index.lookUp(AppSettings.VerseName, key).value_or(VerseLines{});
}
}

VerseLines ReadCurrentVerse()
{
    return readSettingsVerse(VerseKey);
}

VerseLines ReadDayVerse(const TDateTime& day)
{
    return readSettingsVerse(KeyLine(MonthDay{day.month, day.day}));
}
