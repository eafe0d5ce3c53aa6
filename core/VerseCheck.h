#pragma once

#include "core/DayKey.h"
#include "core/FileRead.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class VerseScanner;

// Why a day of a verse file shows blank, or shows what its writer did not mean.
enum class VerseProblem {
    MissingDays,      // days of the year without a section
    DuplicateKey,     // a later section of a key, never shown
    RunsIntoKey,      // a key line inside a section that has no "[end]" before it
    NoEnd,            // a section that runs to the end of the text
    KeyTrailingText,  // "[MMDD]" followed by blanks or other bytes
    KeyDigitCount,    // "[...]" with other than four digits
    KeyNoSuchDay,     // "[1301]", "[0431]"
    KeyLeadingBytes,  // a key on the first line behind a byte-order mark or blanks
    LfLineEnds,       // LF without CR, which the reader takes as text
    CtrlZ,            // a Ctrl-Z byte that hides the rest of the file
    BadEnd,           // an end line the reader does not take as the end of the section
};

struct VerseFinding {
    std::size_t line = 0;
    VerseProblem problem = VerseProblem::MissingDays;
    std::string text;  // one line in plain words
    // The same as a message the tool shows translated: text is FillIn(format, arguments), and
    // format is marked UserText("VerseCheck", ...).
    const char* format = nullptr;
    std::vector<std::string> arguments;
};

using VerseFindingSink = std::function<void(const VerseFinding&)>;

// Where the lookup of one day's key lands.
struct DayVerse {
    std::size_t keyLine = 0;  // 0: the key is never found
    std::size_t endLine = 0;  // the "[end]" that ends its copy; 0 when the text ends first
};

struct VerseCheckSummary {
    std::array<DayVerse, YearDays> days{};
    std::size_t problems = 0;
    std::size_t dayCount() const;
};

// One pass of the reader's own steps over the text of a scanner that counts lines; findings
// reach sink in line order.
VerseCheckSummary CheckVerse(VerseScanner& scanner, const VerseFindingSink& sink);
// Nothing when the file cannot be opened or is not of the kinds taken.
std::optional<VerseCheckSummary> CheckVerseFile(const std::string& fileName, FileKinds kinds,
                                                const VerseFindingSink& sink);
