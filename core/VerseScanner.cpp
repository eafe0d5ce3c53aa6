#include "core/VerseScanner.h"

#include "core/DayKey.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
constexpr char CtrlZ = 0x1A;

// A LF that does not follow a CR: the reader keeps it inside a line, and counted lines must see it.
// A fixed count of independent byte pairs lets the compiler test them as vectors.
bool loneLineFeedAfter(const unsigned char* pairs)
{
    constexpr std::size_t chunk = 64;
    unsigned char found = 0;  // a byte, so that the test stays sixteen lanes wide
    for (std::size_t i = 0; i < chunk; ++i)
        found |= (pairs[i + 1] == '\n') & (pairs[i] != '\r');
    return found != 0;
}

// The first place in [at, latest) where first stands and a CR follows length bytes later: where a
// line of that length may begin. Reads up to latest + length. With AVX2 it tests 64 places at once.
const char* nextPossibleStartOneByOne(const char* at, const char* latest, std::size_t length, char first)
{
    for (; at < latest; ++at) {
        if (*at == first && at[length] == '\r')
            return at;
    }
    return nullptr;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline std::uint32_t possibleStartsAvx2(const char* at, std::size_t length,
                                                                         __m256i firsts, __m256i crs)
{
    const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + length));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(starts, firsts), _mm256_cmpeq_epi8(ends, crs))));
}

// Two vectors a round, so that the loop's own steps cost little beside the tests.
__attribute__((target("avx2"))) const char* nextPossibleStartAvx2(const char* at, const char* latest,
                                                                   std::size_t length, char first)
{
    const __m256i firsts = _mm256_set1_epi8(first);
    const __m256i crs = _mm256_set1_epi8('\r');
    for (; latest - at >= 64; at += 64) {
        const std::uint64_t found = possibleStartsAvx2(at, length, firsts, crs)
                                    | std::uint64_t{possibleStartsAvx2(at + 32, length, firsts, crs)} << 32;
        if (found != 0)
            return at + std::countr_zero(found);
    }
    return nextPossibleStartOneByOne(at, latest, length, first);
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

const char* nextPossibleStart(const char* at, const char* latest, std::size_t length, char first)
{
#if defined(__x86_64__)
    if (hasAvx2)
        return nextPossibleStartAvx2(at, latest, length, first);
#endif
    return nextPossibleStartOneByOne(at, latest, length, first);
}

bool hasLoneLineFeed(const char* begin, const char* end, char before)
{
    constexpr std::size_t chunk = 64;
    const auto* from = reinterpret_cast<const unsigned char*>(begin);
    const auto* to = reinterpret_cast<const unsigned char*>(end);
    if (from == to)
        return false;
    if (*from == '\n' && before != '\r')
        return true;
    for (; to - from > static_cast<std::ptrdiff_t>(chunk); from += chunk) {
        if (loneLineFeedAfter(from))
            return true;
    }
    for (; to - from > 1; ++from) {
        if (from[1] == '\n' && from[0] != '\r')
            return true;
    }
    return false;
}
}

VerseScanner::VerseScanner(ByteSource& source, Lines lines, std::size_t blockSize, std::size_t maxLineLength)
    : m_source(source),
      m_countLines(lines == Lines::Counted),
      m_blockSize(std::max<std::size_t>(blockSize, 1)),
      m_maxLineLength(std::max<std::size_t>(maxLineLength, 1)),
      m_block(new char[m_blockSize]),
      m_pos(m_block.get()),
      m_end(m_block.get())
{
}

bool VerseScanner::refill()
{
    if (m_textEnded)
        return false;
    char* block = m_block.get();
    std::size_t count = m_source.read(block, m_blockSize);
    m_blockOffset = m_bytesRead;
    m_bytesRead += count;
    if (count == 0) {
        m_pos = m_end = block;
        m_textEnded = true;
        return false;
    }
    if (const void* ctrlZ = std::memchr(block, CtrlZ, count)) {
        const std::size_t before = static_cast<const char*>(ctrlZ) - block;
        char probe;
        m_textEnded = m_endedAtCtrlZ = true;
        m_bytesAfterCtrlZ = before + 1 < count || m_source.read(&probe, 1) > 0;
        count = before;
    }
    m_pos = block;
    m_end = block + count;
    if (m_countLines && count > 0) {
        m_blockHasLoneLineFeed = hasLoneLineFeed(m_pos, m_end, m_lastByte);
        m_lastByte = m_end[-1];
    }
    return count > 0;
}

// A CR ends the line; one LF directly after it belongs to that line end. The LF is taken at the
// next step rather than at once, so that the block holding the line just returned stays in place.
void VerseScanner::takeLineFeedAfterCr()
{
    if (!m_afterCr)
        return;
    m_afterCr = false;
    if ((m_pos != m_end || refill()) && *m_pos == '\n')
        ++m_pos;
}

// Only a block that holds a lone LF needs its lines searched a second time.
void VerseScanner::countLineFeeds(const char* from, const char* to)
{
    if (m_blockHasLoneLineFeed)
        m_lineFeedsInLine += std::count(from, to, '\n');
}

std::string_view VerseScanner::readLineAnyhow()
{
    takeLineFeedAfterCr();
    m_carry.clear();
    m_lineFeedsInLine = 0;
    for (;;) {
        if (m_pos == m_end && !refill()) {
            m_line += m_lineFeedsInLine;
            return m_carry;
        }
        const auto* cr = static_cast<const char*>(std::memchr(m_pos, '\r', m_end - m_pos));
        if (!cr) {
            countLineFeeds(m_pos, m_end);
            keep(m_pos, m_end);
            m_pos = m_end;
            continue;
        }
        countLineFeeds(m_pos, cr);
        std::string_view line(m_pos, std::min<std::size_t>(cr - m_pos, m_maxLineLength));
        if (!m_carry.empty()) {
            keep(m_pos, cr);
            line = m_carry;
        }
        m_pos = cr + 1;
        m_afterCr = true;
        m_line += m_lineFeedsInLine + 1;
        return line;
    }
}

std::optional<std::size_t> VerseScanner::FindLine(std::string_view line)
{
    const bool blockWise = searchesBlockWise(line);
    // The block search has matched the first byte. The rest byte by byte: most places differ at
    // once, where a call of memcmp would cost more than the test.
    const auto equal = [line](const char* at) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (at[i] != line[i])
                return false;
        }
        return true;
    };
    for (;;) {
        const std::size_t number = lineNumber();
        if (ReadLine() == line)
            return number;
        if (SkipBlanks())
            return std::nullopt;
        // At a line's first byte: from here whole blocks can be searched at once.
        if (blockWise) {
            switch (findLinesInBlocks(line[0], line.size(), equal)) {
            case BlockSearch::Found:
                return 0;
            case BlockSearch::TextEnded:
                return std::nullopt;
            case BlockSearch::LineRunsOn:
                break;
            }
        }
    }
}

void VerseScanner::FindKeyLines(const KeyLineFound& found)
{
    // Counted lines take every line one by one; uncounted ones go block-wise as FindLine does.
    const auto keyShaped = [this, &found](const char* at) {
        if (HasKeyShape({at, 6}))
            found({at, 6}, offsetOf(at + 7));
        return false;
    };
    for (;;) {
        const std::string_view line = ReadLine();
        if (HasKeyShape(line))
            found(line, offset());
        if (SkipBlanks())
            return;
        if (!m_countLines && findLinesInBlocks('[', 6, keyShaped) == BlockSearch::TextEnded)
            return;
    }
}

// A line that can equal line starts with a byte that is not a blank, ends at a CR or the end of the
// text and has no CR of its own; and it is never cut. Counted lines take every line one by one.
bool VerseScanner::searchesBlockWise(std::string_view line) const
{
    return !m_countLines && !line.empty() && !IsVerseBlank(static_cast<unsigned char>(line[0]))
           && line.find('\r') == std::string_view::npos && line.size() < m_maxLineLength;
}

// Searches from the first byte of a line, block after block, taking at once all the lines that end
// within a block: each line of length bytes that begins with first, stands at the first byte of a
// line and is followed by a CR goes to match, which stops the search with true. The first byte of a
// line is where SkipBlanks stops: no blank itself, and after a run of blanks that holds a CR. Found
// leaves the position past that CR; LineRunsOn leaves it at the first byte of a line that runs on
// past its block, for the steps to take one by one.
template <typename Match>
VerseScanner::BlockSearch VerseScanner::findLinesInBlocks(char first, std::size_t length, Match match)
{
    for (;;) {
        const std::size_t lastCr = std::string_view(m_pos, static_cast<std::size_t>(m_end - m_pos)).rfind('\r');
        if (lastCr == std::string_view::npos)
            return BlockSearch::LineRunsOn;
        const char* const start = m_pos;
        const char* const whole = m_pos + lastCr;   // the lines before this CR end in the block
        const auto size = static_cast<std::ptrdiff_t>(length);
        const auto takes = [&](const char* found) {
            const char* before = found;
            while (before != start && IsVerseBlank(static_cast<unsigned char>(before[-1])) && before[-1] != '\r')
                --before;
            return (before == start || before[-1] == '\r') && match(found);
        };
        // A line that fits begins no later than size bytes before the last CR.
        const char* const latest = whole - size + 1;
        const char* found = start;
        while ((found = nextPossibleStart(found, latest, length, first)) && !takes(found))
            ++found;
        if (found) {
            m_pos = found + size + 1;
            m_afterCr = true;
            return BlockSearch::Found;
        }
        // None of them: on past the last CR, as the search's SkipBlanks would go.
        m_pos = whole + 1;
        m_afterCr = true;
        if (SkipBlanks())
            return BlockSearch::TextEnded;
    }
}

// The part of a line that runs across blocks, up to the line bound.
void VerseScanner::keep(const char* from, const char* to)
{
    const std::size_t room = m_maxLineLength - m_carry.size();
    m_carry.append(from, std::min<std::size_t>(to - from, room));
}

bool VerseScanner::skipBlanksAnyhow()
{
    takeLineFeedAfterCr();
    m_skipMoved = m_skipCrossedLineEnd = m_skipAfterCr = false;
    for (;;) {
        if (m_pos == m_end && !refill())
            return true;
        const char* start = m_pos;
        const char* at = start;  // a local: stores through char* would make m_pos reload each byte
        while (at != m_end && IsVerseBlank(*at))
            ++at;
        m_pos = at;
        if (m_countLines)
            noteSkipped(start, at);
        if (at != m_end)
            return false;
    }
}

void VerseScanner::noteSkipped(const char* from, const char* to)
{
    for (; from != to; ++from) {
        m_skipMoved = true;
        if (*from == '\r') {
            ++m_line;
            m_skipCrossedLineEnd = true;
        } else if (*from == '\n' && !m_skipAfterCr) {
            ++m_line;
        }
        m_skipAfterCr = *from == '\r';
    }
}
