#pragma once

#include "core/Files.h"
#include "core/Verse.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the key lines of one verse file end, from one scan of the whole file, kept while the file
// stays the same file with the same stamp. A lookup through it shows exactly what TryReadVerseLines
// shows; any change to the file, or another file, means a new scan. Regular files only: the offsets
// need a file that can be read again from anywhere.
class VerseIndex {
public:
    std::optional<VerseLines> lookUp(const std::string& fileName, std::string_view key);
    // How often a file was read whole, so that a test can tell the offsets were used.
    std::size_t scans() const { return m_scans; }

private:
    static constexpr std::uint64_t NoKey = UINT64_MAX;

    std::optional<FileStamp> m_stamp;     // of the file the offsets were taken from, when they can be trusted
    std::vector<std::uint64_t> m_after;   // for each key "[dddd]" by its number: the offset past its line
    std::size_t m_scans = 0;
};
