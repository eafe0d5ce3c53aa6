#pragma once

#include <string>
#include <string_view>

// Text files are bytes: valid UTF-8 is read as UTF-8, anything else as Windows-1252.
enum class TextEncoding { Utf8, Windows1252 };

TextEncoding DetectEncoding(std::string_view bytes);

// Every byte maps to one character and back, so a Windows-1252 file round-trips byte for byte.
std::string Windows1252ToUtf8(std::string_view bytes);
// Characters Windows-1252 cannot hold become '?'.
std::string Utf8ToWindows1252(std::string_view utf8);

// The bytes as UTF-8, decoded by their detected encoding.
std::string DecodeToUtf8(std::string_view bytes);
