#pragma once

#include "core/Encoding.h"
#include "core/FileReplace.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// What loading a text file finds besides its text.
struct TextFileFacts {
    std::size_t length = 0;  // of the text, in UTF-16 units
    TextEncoding encoding = TextEncoding::Utf8;
    // EncodeTextFile gives the file's own bytes back: each of its line ends was CR LF, and it held
    // nothing else that loading turns into a line end.
    bool roundTrips = false;
};
// The file's bytes as UTF-16 text in text, which has room for one unit a byte (no file needs more),
// its encoding detected. CR LF, a lone CR and a lone LF each end a line, and so do the characters
// the editing area takes as paragraph ends (U+2029, and U+FDD0 and U+FDD1, its frame marks); each
// line end becomes one LF.
TextFileFacts DecodeTextFile(std::string_view bytes, std::span<char16_t> text);

// The same into a string of its own.
struct TextFileText {
    std::u16string text;
    TextFileFacts facts;
};
TextFileText DecodeTextFile(std::string_view bytes);

// Writes the text to sink as a file's bytes in encoding, a piece at a time: each LF, and each
// U+2029 (the editing area's own line separator), becomes CR LF, and nothing is added. A character
// Windows-1252 cannot hold, and a surrogate without its other half, becomes '?'. False when the
// sink failed.
bool EncodeTextFile(std::u16string_view text, TextEncoding encoding, ByteSink& sink);
// The same bytes in a string.
std::string EncodeTextFile(std::u16string_view text, TextEncoding encoding);

// The part of a name after its last '/'.
std::string BareFileName(std::string_view name);
// From the end, the first '.' or '/': a dot is replaced with ext, otherwise ext is appended.
std::string ChangeFileExt(std::string_view name, std::string_view ext);
