#pragma once

#include "core/FileRead.h"
#include "core/Verse.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ByteSource;

// Where each key line of a text first stands, from one scan of the whole text: the offset of the
// position past it, as the search for that key would leave it.
class KeyOffsets {
public:
    static constexpr std::uint64_t Missing = UINT64_MAX;

    explicit KeyOffsets(VerseScanner& scanner);
    // key has the shape of a key (HasKeyShape); Missing when the text holds no such key line.
    std::uint64_t after(std::string_view key) const;

private:
    std::vector<std::uint64_t> m_after;   // by the key's four digits
};

// The lines the display shows of a key's verse, copied from rest, which begins at the key's offset.
VerseLines CopyVerseAfterKeyLine(ByteSource& rest, std::size_t blockSize);

// The key offsets of one verse file, kept while the file stays the same file with the same stamp.
// A lookup through them shows exactly what TryReadVerseLines shows; any change to the file, or
// another file, means a new scan. Regular files only: the offsets need a file that can be read
// again from anywhere.
class VerseIndex {
public:
    std::optional<VerseLines> lookUp(const std::string& fileName, std::string_view key);

private:
    std::optional<KeyOffsets> m_offsets;
    std::optional<FileStamp> m_stamp;   // of the file the offsets were taken from, when they can be trusted
};
