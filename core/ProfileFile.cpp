/*
 * Keeps a profile in memory as the list of its lines, read once by the constructor. Reads search
 * that list and never go back to the disk. A write edits a copy of the list, replaces the file
 * with the joined copy and only then adopts it. The integer and boolean methods go through the
 * string ones, so lookup, limits and failures are decided there.
 */
#include "core/ProfileFile.h"

#include "core/Ascii.h"
#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/FileReplace.h"
#include "core/Integer.h"

#include <optional>

namespace {
constexpr std::size_t maxValueLength = 1023;

// A line without its line end: LF, or CR LF, or nothing on the last line.
std::string_view content(std::string_view line)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

// The first "]" closes the name: "[ Main ] x" gives "Main", and "[]" gives an empty name rather
// than nullopt.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = TrimBlanks(content(line));
    const std::size_t close = line.find(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The views returned point into the line passed in, so they hold only while that string is
// unchanged.
std::optional<KeyLine> keyLine(std::string_view line)
{
    const std::string_view text = content(line);
    const std::string_view trimmed = TrimBlanks(text);
    const std::size_t equals = text.find('=');
    // The test for "=" must come first: it proves that the trimmed text is not empty, which
    // front() needs. "[a=b]" has an "=" too, but counts as a section.
    if (equals == std::string_view::npos || trimmed.front() == ';' || trimmed.front() == '#' || sectionName(line))
        return std::nullopt;
    return KeyLine{TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1))};
}

std::optional<std::size_t> findKey(const std::vector<std::string>& lines, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            // Set anew at each header, so a later section of the same name is searched as well.
            inSection = EqualsIgnoringAsciiCase(*name, section);
        } else if (inSection) {
            const auto entry = keyLine(lines[i]);
            if (entry && EqualsIgnoringAsciiCase(entry->key, key))
                return i;
        }
    }
    return std::nullopt;
}

// Where a new key of the section goes: after its last non-blank line.
std::optional<std::size_t> sectionEnd(const std::vector<std::string>& lines, std::string_view section)
{
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            // Any further header ends the search, even one that repeats the name.
            if (last)
                break;
            if (EqualsIgnoringAsciiCase(*name, section))
                last = i;
        } else if (last && !TrimBlanks(content(lines[i])).empty()) {
            last = i;
        }
    }
    if (!last)
        return std::nullopt;
    return *last + 1;
}
}

ProfileFile::ProfileFile(std::string path, std::string displayName)
    : m_path(std::move(path))
    , m_displayName(std::move(displayName))
{
    const WholeFile read = ReadWholeFile(m_path);
    // A file that is there but cannot be read reads as empty; writing it would lose its contents.
    m_readable = read.status != WholeFile::Status::Unreadable;
    const std::string& bytes = read.bytes;
    const std::size_t firstLf = bytes.find('\n');
    if (firstLf != std::string::npos && firstLf > 0 && bytes[firstLf - 1] == '\r')
        m_lineEnd = "\r\n";
    // Each piece keeps its LF, so joining the lines gives back the same bytes: "a\nb" becomes
    // "a\n" and "b".
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
        m_lines.emplace_back(bytes, start, end - start);
        start = end;
    }
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const auto at = findKey(m_lines, section, key);
    if (!at)
        return std::string(fallback);
    // findKey only returns lines that keyLine accepts, so the result can be dereferenced. A key
    // with an empty value gives empty text, not the fallback; longer values are cut to 1023 bytes.
    return std::string(keyLine(m_lines[*at])->value.substr(0, maxValueLength));
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    // The empty fallback text does not parse, so a missing key and an unreadable number both end
    // at the caller's fallback.
    return ParseProfileInteger(ReadString(section, key, "")).value_or(fallback);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const Exception failure(UserText("Exception", "Unable to write to %1"), m_displayName);
    if (!m_readable || value.find_first_of("\r\n") != std::string_view::npos)
        throw failure;
    // Work on a copy: if the replacement fails, m_lines still holds what was there before.
    std::vector<std::string> lines = m_lines;
    const std::string entry = std::string(key) + "=" + std::string(value);
    // A last line without its end gets one before anything follows it; a CR there already is half of it.
    const auto endLastLine = [&lines, this] {
        if (!lines.empty() && !lines.back().ends_with('\n'))
            lines.back() += lines.back().ends_with('\r') ? "\n" : m_lineEnd;
    };
    if (const auto at = findKey(lines, section, key)) {
        std::string& line = lines[*at];
        // The new text is complete before it is assigned, as its parts are taken from the old
        // line. The key keeps the file's spelling but loses the blanks around it: "  Font = A\r\n"
        // set to B becomes "Font=B\r\n".
        line = std::string(keyLine(line)->key) + "=" + std::string(value) + line.substr(content(line).size());
    } else if (const auto end = sectionEnd(lines, section)) {
        // Only the file's last line can lack its end, so an insertion further up needs no repair.
        if (*end == lines.size())
            endLastLine();
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*end), entry + m_lineEnd);
    } else {
        endLastLine();
        // An empty file or one already ending in a blank line gets no further separator.
        if (!lines.empty() && !TrimBlanks(content(lines.back())).empty())
            lines.push_back(m_lineEnd);
        lines.push_back("[" + std::string(section) + "]" + m_lineEnd);
        lines.push_back(entry + m_lineEnd);
    }
    std::string bytes;
    for (const auto& line : lines)
        bytes += line;
    if (!ReplaceFile(m_path, bytes))
        throw failure;
    m_lines = std::move(lines);
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
