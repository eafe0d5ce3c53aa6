#pragma once

#include "core/Encoding.h"

#include <string>
#include <string_view>

// The editor's text files: CR LF, a lone CR and a lone LF each end a line when loading;
// a save writes CR LF between lines and nothing else.
std::string LineEndsToLf(std::string_view bytes);
std::string LfToCrLf(std::string_view text);

// A text file as the editor holds it: UTF-8 with LF line ends, and the encoding it came in.
struct TextFileText {
    std::string text;
    TextEncoding encoding = TextEncoding::Utf8;
};
// The file's bytes as text: its encoding detected, each of its line ends one LF.
TextFileText DecodeTextFile(std::string_view bytes);
// The text back as a file's bytes in encoding, with CR LF between lines. A file with CR LF line
// ends comes back byte for byte, in either encoding.
std::string EncodeTextFile(std::string_view text, TextEncoding encoding);

// The part of a name after its last '/'.
std::string BareFileName(std::string_view name);
// From the end, the first '.' or '/': a dot is replaced with ext, otherwise ext is appended.
std::string ChangeFileExt(std::string_view name, std::string_view ext);

