#include "core/VerseScanner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char CtrlZ = 0x1A;
}

FileSource::FileSource(const std::string& fileName)
{
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileSource::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            return 0;
    }
}

std::size_t MemorySource::read(char* buffer, std::size_t size)
{
    const std::size_t count = std::min(size, m_rest.size());
    std::memcpy(buffer, m_rest.data(), count);
    m_rest.remove_prefix(count);
    return count;
}

VerseScanner::VerseScanner(ByteSource& source, std::size_t blockSize)
    : m_source(source), m_blockSize(std::max<std::size_t>(blockSize, 1)), m_block(new char[m_blockSize])
{
}

bool VerseScanner::refill()
{
    if (m_textEnded)
        return false;
    char* block = m_block.get();
    std::size_t count = m_source.read(block, m_blockSize);
    if (count == 0) {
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

void VerseScanner::countLineFeeds(const char* from, const char* to)
{
    while (const void* found = std::memchr(from, '\n', to - from)) {
        ++m_line;
        from = static_cast<const char*>(found) + 1;
    }
}

std::string_view VerseScanner::ReadLine()
{
    takeLineFeedAfterCr();
    m_carry.clear();
    for (;;) {
        if (m_pos == m_end && !refill())
            return m_carry;
        const auto* cr = static_cast<const char*>(std::memchr(m_pos, '\r', m_end - m_pos));
        if (!cr) {
            countLineFeeds(m_pos, m_end);
            m_carry.append(m_pos, m_end);
            m_pos = m_end;
            continue;
        }
        countLineFeeds(m_pos, cr);
        std::string_view line(m_pos, cr - m_pos);
        if (!m_carry.empty())
            line = m_carry.append(line);
        m_pos = cr + 1;
        m_afterCr = true;
        ++m_line;
        return line;
    }
}

bool VerseScanner::SkipBlanks()
{
    takeLineFeedAfterCr();
    m_skipMoved = m_skipCrossedLineEnd = false;
    bool afterCr = false;
    for (;;) {
        if (m_pos == m_end && !refill())
            return true;
        const auto byte = static_cast<unsigned char>(*m_pos);
        if (!isVerseBlank(byte))
            return false;
        ++m_pos;
        m_skipMoved = true;
        if (byte == '\r') {
            ++m_line;
            m_skipCrossedLineEnd = true;
        } else if (byte == '\n' && !afterCr) {
            ++m_line;
        }
        afterCr = byte == '\r';
    }
}
