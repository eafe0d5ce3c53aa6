#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A sectioned key=value text file. Section and key names match without regard to case; lines the
// program does not know (other sections and keys, comments, blank lines) are kept byte for byte.
// Each write puts the whole file in place at once: written beside the old one, then renamed over it.
//
// Finer syntax: a line's blanks are spaces and tabs. "[name]" (blanks allowed around it and the name,
// text after "]" ignored) opens a section; a line whose first non-blank is ';' or '#' is a comment;
// any other line with "=" is a key: name before the first "=", value after it, both without the
// blanks around them. Values are taken literally (no quotes, no escapes), so a value's own leading
// and trailing blanks do not come back, and a value holding a line break cannot be written. Lines
// before the first section belong to none. A section named twice reads as one and a key named twice
// counts once, the first. A new key goes after the last non-blank line of the first section of its
// name; a new section goes at the end of the file, after one blank line.
// LF and CR LF line ends are read; each line keeps its own, and a new line takes the one of the
// file's first line, LF in a new file.
class ProfileFile {
public:
    // displayName is the name a write failure reports ("Quillday97.ini").
    ProfileFile(std::string path, std::string displayName);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Each throws Exception("Unable to write to <displayName>") when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    std::string m_path;
    std::string m_displayName;
    std::vector<std::string> m_lines; // each with its own line end; the last may have none
    std::string m_lineEnd = "\n";
    bool m_readable = true;
};
