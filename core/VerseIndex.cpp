#include "core/VerseIndex.h"

#include "core/DayKey.h"
#include "core/FileStamp.h"
#include "core/VerseScanner.h"

#include <ctime>

namespace {
constexpr std::size_t KeyCount = 10000;

std::size_t numberOf(std::string_view key)
{
    const MonthDay date = KeyDate(key);
    return static_cast<std::size_t>(date.month * 100 + date.day);
}

// The file system stamps a change with the time of its clock's last tick, so two changes within one
// tick leave the same stamp. Offsets are kept only for a file whose last change lies before the tick
// in which its scan began: any later change then stamps it anew. Stamps in whole seconds get two.
bool settledBefore(const FileStamp& stamp, const timespec& scanBegan)
{
    constexpr std::int64_t second = 1'000'000'000;
    const std::int64_t began = Nanoseconds(scanBegan);
    if (stamp.changed % second == 0)
        return stamp.changed + 2 * second <= began - began % second;
    return stamp.changed < began;
}

}

KeyOffsets::KeyOffsets(VerseScanner& scanner) : m_after(KeyCount, Missing)
{
    // The search for any key meets the same lines; it stops at the first that equals it.
    scanner.FindKeyLines([this](std::string_view line, std::uint64_t after) {
        std::uint64_t& offset = m_after[numberOf(line)];
        if (offset == Missing)
            offset = after;
    });
}

std::uint64_t KeyOffsets::after(std::string_view key) const
{
    return m_after[numberOf(key)];
}

VerseLines CopyVerseAfterKeyLine(ByteSource& rest, std::size_t blockSize)
{
    VerseScanner scanner(rest, VerseScanner::Lines::Uncounted, blockSize);
    scanner.beginAfterLineEnd();
    VerseLookup result;
    CopyVerse(scanner, result);
    return std::move(result.lines);
}

std::optional<VerseLines> VerseIndex::lookUp(const std::string& fileName, std::string_view key)
{
    if (!HasKeyShape(key))
        return TryReadVerseLines(fileName, FileKinds::Regular, key);
    timespec scanBegan{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &scanBegan);
    FileSource file(fileName, FileKinds::Regular);
    if (!file.isOpen())
        return std::nullopt;
    const std::optional<FileStamp> stamp = file.stamp();
    if (!m_offsets || !stamp || stamp != m_stamp) {
        m_stamp.reset();
        VerseScanner scanner(file);
        m_offsets.emplace(scanner);
        if (stamp && settledBefore(*stamp, scanBegan))
            m_stamp = stamp;
    }
    const std::uint64_t after = m_offsets->after(key);
    // A missing key: the search reached the end of the text, where the copy reads one empty line.
    if (after == KeyOffsets::Missing)
        return VerseLines{""};
    if (!file.seek(after))
        return VerseLines{};
    return CopyVerseAfterKeyLine(file, VerseScanner::DefaultBlockSize);
}
