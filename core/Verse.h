#pragma once

#include "core/Clock.h"
#include "core/FileRead.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VerseScanner;

using VerseLines = std::vector<std::string>;

// The lines the display shows for key (a key line such as "[0101]") in the verse file fileName;
// empty when the file cannot be opened or is not of the kinds taken.
VerseLines ReadVerseLines(const std::string& fileName, FileKinds kinds, std::string_view key);
// The same lookup for a caller that tells a missing file from a missing day: nothing when the file
// cannot be opened or is not of the kinds taken, with errno saying why.
std::optional<VerseLines> TryReadVerseLines(const std::string& fileName, FileKinds kinds, std::string_view key);

// One lookup over a scanner: the search for the key line, then the copy up to "[end]".
// The line numbers are 0 unless the scanner counts lines.
struct VerseLookup {
    bool found = false;
    std::size_t keyLine = 0;  // the key line found; 0 when it is missing
    std::size_t endLine = 0;  // the "[end]" that ended the copy; 0 when the text ended first
    VerseLines lines;
};
VerseLookup FindVerse(VerseScanner& scanner, std::string_view key);
// The copy alone, from the position past the key line (or the end of the text) up to "[end]".
void CopyVerse(VerseScanner& scanner, VerseLookup& result);

inline constexpr std::string_view EndLine = "[end]";

// The day whose verse is shown.
extern std::string VerseMonth;
extern std::string VerseDay;
extern std::string VerseKey;

// VerseMonth and VerseDay two digits each at the least, and VerseKey the key line they make.
void MakeVerseKey();
// The day whose verse to show: VerseMonth and VerseDay from its month and day, then MakeVerseKey.
void SetVerseDay(const TDateTime& day);
void SetTodayKey();
// Whether the key made last is that of the month and day of date.
bool IsVerseDay(const TDateTime& date);

// The lookup behind LoadVerse: AppSettings.VerseName and VerseKey, regular files only. An empty
// name reads nothing.
VerseLines ReadCurrentVerse();
// The same lookup for the month and day of another date, leaving VerseKey as it is.
VerseLines ReadDayVerse(const TDateTime& day);
