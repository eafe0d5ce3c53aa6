// The verse lookup over any bytes: the input names a block size, counting, a line bound and a key,
// then the file. The result must not depend on how the file is cut into blocks or whether lines are
// counted, and a line bound must cut the lines shown and change nothing else. A copy from the key's
// offset, as one scan for all keys finds it, must show what the whole search shows.
#include "core/DayKey.h"
#include "core/Verse.h"
#include "core/VerseIndex.h"
#include "core/VerseScanner.h"
#include "tests/common/MemorySource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
VerseLookup lookUp(std::string_view file, std::string_view key, VerseScanner::Lines lines, std::size_t blockSize,
                   std::size_t maxLineLength = VerseScanner::DefaultMaxLineLength)
{
    MemorySource source(file);
    VerseScanner scanner(source, lines, blockSize, maxLineLength);
    return FindVerse(scanner, key);
}

VerseLines copyAfterKey(std::string_view bytes, std::string_view key, std::size_t blockSize)
{
    MemorySource source(bytes);
    VerseScanner scanner(source, VerseScanner::Lines::Uncounted, blockSize);
    const std::uint64_t after = KeyOffsets(scanner).after(key);
    if (after == KeyOffsets::Missing)
        return {""};
    MemorySource rest(bytes.substr(after));
    return CopyVerseAfterKeyLine(rest, blockSize);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t blockSize = 1 + data[0] % 32;
    const std::size_t keySize = std::min<std::size_t>(data[1] % 16, size - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string_view key = bytes.substr(0, keySize);
    const std::string_view file = bytes.substr(keySize);

    const VerseLookup plain = lookUp(file, key, VerseScanner::Lines::Uncounted, VerseScanner::DefaultBlockSize);
    const VerseLookup small = lookUp(file, key, VerseScanner::Lines::Uncounted, blockSize);
    const VerseLookup counted = lookUp(file, key, VerseScanner::Lines::Counted, blockSize);
    const VerseLookup countedWhole = lookUp(file, key, VerseScanner::Lines::Counted, VerseScanner::DefaultBlockSize);
    if (small.lines != plain.lines || counted.lines != plain.lines || small.found != plain.found
        || counted.found != plain.found)
        std::abort();
    if (counted.keyLine != countedWhole.keyLine || counted.endLine != countedWhole.endLine)
        std::abort();
    // Longer than any key the input names, and than "[end]".
    const std::size_t bound = 16 + data[1] / 16;
    const VerseLookup cut = lookUp(file, key, VerseScanner::Lines::Counted, blockSize, bound);
    if (cut.found != counted.found || cut.keyLine != counted.keyLine || cut.endLine != counted.endLine
        || cut.lines.size() != counted.lines.size())
        std::abort();
    for (std::size_t i = 0; i < cut.lines.size(); ++i) {
        if (cut.lines[i] != counted.lines[i].substr(0, bound))
            std::abort();
    }
    if (HasKeyShape(key) && copyAfterKey(file, key, blockSize) != plain.lines)
        std::abort();
    // A missing key always shows exactly one empty line.
    if (!plain.found && (plain.lines.size() != 1 || !plain.lines[0].empty()))
        std::abort();
    return 0;
}
