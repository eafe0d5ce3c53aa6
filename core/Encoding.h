#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text files are bytes: valid UTF-8 is read as UTF-8, anything else as Windows-1252.
enum class TextEncoding { Utf8, Windows1252 };

TextEncoding DetectEncoding(std::string_view bytes);

// Every byte maps to one character and back, so a Windows-1252 file round-trips byte for byte.
std::string Windows1252ToUtf8(std::string_view bytes);

// The bytes as UTF-8, decoded by their detected encoding.
std::string DecodeToUtf8(std::string_view bytes);

// One character of strict UTF-8 at pos: shortest form only, no surrogates, nothing above U+10FFFF.
struct Utf8Char {
    char32_t c = 0;
    std::size_t length = 0;  // 0: the bytes at pos are not UTF-8
};
Utf8Char DecodeUtf8Char(std::string_view bytes, std::size_t pos);
// Writes c as UTF-8 at out, one to four bytes, and returns the end.
char* WriteUtf8(char32_t c, char* out);

// The character of a Windows-1252 byte, and the byte of a character: '?' for one the code page
// cannot hold.
char32_t Windows1252Char(unsigned char byte);
char Windows1252Byte(char32_t c);
