#pragma once

#include "core/FileRead.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A blank of the verse file: any byte from 0x00 to 0x20 except Ctrl-Z (0x1A), which ends the text.
inline bool IsVerseBlank(unsigned char byte)
{
    return byte <= 0x20 && byte != 0x1A;
}

// The verse file's two reading steps over a stream of bytes, read front to back in blocks.
// Lines end with CR LF or a lone CR; the first Ctrl-Z (0x1A) ends the text; a blank is any
// byte from 0x00 to 0x20 except 0x1A. Memory stays at one block plus one line's bound.
class VerseScanner {
public:
    static constexpr std::size_t DefaultBlockSize = 64 * 1024;
    // A line keeps at most this many bytes; the rest of a longer one is read past, not kept. A
    // verse line is a sentence or two: a mebibyte is a thousand pages of them, so no verse is ever
    // cut, while a text without a CR (LF line ends, a stream of zeros from a pipe), which reads as
    // one endless line, cannot take the memory with it. No key or end line is that long.
    static constexpr std::size_t DefaultMaxLineLength = 1024 * 1024;
    // Line numbers cost a second look at every line, which only the check needs.
    enum class Lines { Uncounted, Counted };

    explicit VerseScanner(ByteSource& source, Lines lines = Lines::Uncounted, std::size_t blockSize = DefaultBlockSize,
                          std::size_t maxLineLength = DefaultMaxLineLength);

    // The next line without its line end, cut to the line bound; the empty text at the end of the
    // text. The view stays valid until the next call of ReadLine or SkipBlanks.
    std::string_view ReadLine();
    // Moves past blanks, line ends included; true when only blanks remained to the end of the text.
    bool SkipBlanks();
    // The search's steps, ReadLine and then SkipBlanks after each line that is not line, until a
    // line equals line: its number (0 when uncounted), and the position past it as ReadLine leaves
    // it. Nothing when SkipBlanks reached the end first.
    std::optional<std::size_t> FindLine(std::string_view line);
    // The search's steps over the whole text, as FindLine takes them for any key: each line that has
    // the shape of a key goes to found, with the offset of the position past it as ReadLine leaves it.
    using KeyLineFound = std::function<void(std::string_view line, std::uint64_t after)>;
    void FindKeyLines(const KeyLineFound& found);

    // Where the current position stands, in bytes from where the source began.
    std::uint64_t offset() const { return offsetOf(m_pos); }
    // Takes the source as beginning right after the CR that ended a line, as a search leaves the
    // position past a key line: a LF at its start still belongs to that line end.
    void beginAfterLineEnd() { m_afterCr = true; }

    // The line of the current position, from 1, counted as editors count them: CR LF, a lone CR
    // and a lone LF each end a line (the reader itself takes a lone LF as text). 0 when uncounted.
    std::size_t lineNumber() const { return m_countLines ? m_line : 0; }
    // The LF bytes inside the line ReadLine returned last; counted lines only.
    std::size_t lineFeedsInLastLine() const { return m_lineFeedsInLine; }
    // What the last SkipBlanks passed over: any blank at all, and a CR among them; counted lines only.
    bool lastSkipMoved() const { return m_skipMoved; }
    bool lastSkipCrossedLineEnd() const { return m_skipCrossedLineEnd; }
    // The text ended at a Ctrl-Z byte, and the source held more bytes behind it.
    bool endedAtCtrlZ() const { return m_endedAtCtrlZ; }
    bool bytesAfterCtrlZ() const { return m_bytesAfterCtrlZ; }

private:
    enum class BlockSearch { Found, LineRunsOn, TextEnded };
    std::uint64_t offsetOf(const char* at) const
    {
        return m_blockOffset + static_cast<std::uint64_t>(at - m_block.get());
    }
    bool searchesBlockWise(std::string_view line) const;
    template <typename Match>
    BlockSearch findLinesInBlocks(char first, std::size_t length, Match match);
    const char* afterLineEnd() const { return m_pos + (m_afterCr && m_pos != m_end && *m_pos == '\n'); }
    std::string_view readLineAnyhow();
    void keep(const char* from, const char* to);
    bool skipBlanksAnyhow();
    bool refill();
    void takeLineFeedAfterCr();
    void countLineFeeds(const char* from, const char* to);
    void noteSkipped(const char* from, const char* to);

    ByteSource& m_source;
    bool m_countLines;
    std::size_t m_blockSize;
    std::size_t m_maxLineLength;
    std::unique_ptr<char[]> m_block;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    std::uint64_t m_blockOffset = 0;  // of the block's first byte in the source
    std::uint64_t m_bytesRead = 0;
    std::string m_carry;  // a line that runs across blocks
    std::size_t m_line = 1;
    std::size_t m_lineFeedsInLine = 0;
    bool m_afterCr = false;
    bool m_blockHasLoneLineFeed = false;
    char m_lastByte = 0;  // of the block before, for a LF at the start of the next one
    bool m_textEnded = false;
    bool m_endedAtCtrlZ = false;
    bool m_bytesAfterCtrlZ = false;
    bool m_skipMoved = false;
    bool m_skipCrossedLineEnd = false;
    bool m_skipAfterCr = false;
};

// The common case stays inline: the step ends inside the block at hand, which holds no LF that
// lines must count. Anything else, block ends included, goes the general way.
inline std::string_view VerseScanner::ReadLine()
{
    if (m_pos != m_end && !m_blockHasLoneLineFeed) {
        const char* start = afterLineEnd();
        if (const void* cr = std::memchr(start, '\r', m_end - start)) {
            m_pos = static_cast<const char*>(cr) + 1;
            m_afterCr = true;
            m_lineFeedsInLine = 0;
            ++m_line;
            return {start, std::min<std::size_t>(m_pos - 1 - start, m_maxLineLength)};
        }
    }
    return readLineAnyhow();
}

inline bool VerseScanner::SkipBlanks()
{
    const char* start = afterLineEnd();
    const char* at = start;
    while (at != m_end && IsVerseBlank(*at))
        ++at;
    if (at == m_end)
        return skipBlanksAnyhow();
    m_pos = at;
    m_afterCr = false;
    if (m_countLines) {
        m_skipMoved = m_skipCrossedLineEnd = m_skipAfterCr = false;
        if (at != start)
            noteSkipped(start, at);
    }
    return false;
}
