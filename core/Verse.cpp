#include "core/Verse.h"

#include "core/Clock.h"
#include "core/DayKey.h"
#include "core/VerseIndex.h"
#include "core/VerseScanner.h"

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

std::string KeyLineOf(const TDateTime& day)
{
    return KeyLine(MonthDay{day.month, day.day});
}

VerseLines ReadVerse(VerseIndex& index, const std::string& verseName, std::string_view key)
{
    // An empty name would mean standard input; a desktop program must never wait on it.
    if (verseName.empty())
        return {};
    return index.lookUp(verseName, key).value_or(VerseLines{});
}
