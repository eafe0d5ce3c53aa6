// The verse-file check over any bytes: what it says of each day must be what the lookup does, and
// its findings must not depend on how the file is cut into blocks.
#include "core/Verse.h"
#include "core/VerseCheck.h"
#include "core/VerseScanner.h"
#include "tests/common/MemorySource.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
struct Checked {
    std::vector<VerseFinding> findings;
    VerseCheckSummary summary;
};

Checked check(std::string_view file, std::size_t blockSize)
{
    Checked result;
    MemorySource source(file);
    VerseScanner scanner(source, VerseScanner::Lines::Counted, blockSize);
    result.summary
        = CheckVerse(scanner, [&result](const VerseFinding& finding) { result.findings.push_back(finding); });
    return result;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t blockSize = 1 + data[0] % 32;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Checked whole = check(file, VerseScanner::DefaultBlockSize);
    const Checked blocks = check(file, blockSize);
    if (whole.findings.size() != blocks.findings.size() || whole.summary.problems != whole.findings.size())
        std::abort();
    for (std::size_t i = 0; i < whole.findings.size(); ++i) {
        if (whole.findings[i].line != blocks.findings[i].line || whole.findings[i].text != blocks.findings[i].text)
            std::abort();
        if (i > 0 && whole.findings[i].line < whole.findings[i - 1].line)
            std::abort();
    }
    for (std::size_t day = 0; day < YearDays; ++day) {
        const std::string key = DayKey(day);
        const DayVerse& said = whole.summary.days[day];
        // A day whose key is nowhere in the bytes cannot be found; only the others need a lookup.
        if (file.find(key) == std::string_view::npos) {
            if (said.keyLine != 0)
                std::abort();
            continue;
        }
        MemorySource source(file);
        VerseScanner scanner(source, VerseScanner::Lines::Counted);
        const VerseLookup lookup = FindVerse(scanner, key);
        if (lookup.found != (said.keyLine != 0) || lookup.keyLine != said.keyLine
            || (lookup.found && lookup.endLine != said.endLine))
            std::abort();
    }
    return 0;
}
