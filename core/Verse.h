#pragma once

#include "core/Clock.h"
#include "core/FileRead.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VerseIndex;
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

// The key line of day's month and day, such as "[0229]".
std::string KeyLineOf(const TDateTime& day);

// The verse of key in the verse file verseName, regular files only, through index, which keeps the
// key offsets of the file for the next lookup. An empty name reads nothing.
VerseLines ReadVerse(VerseIndex& index, const std::string& verseName, std::string_view key);
