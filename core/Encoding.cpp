/*
 * Decides whether a text's bytes are UTF-8 and, where they are not, rewrites them as UTF-8 from
 * Windows-1252. DecodeToUtf8 checks the whole text first, so one bad sequence anywhere makes all
 * of it Windows-1252. The check and the conversion both skip ASCII runs and handle the other
 * characters one at a time. No state is kept between calls.
 */
#include "core/Encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {
// The length of the ASCII run that bytes start with. Our texts are mostly ASCII: testing eight bytes
// at a time and taking each run whole keeps the conversions near the speed of a copy.
std::size_t asciiRunLength(std::string_view bytes)
{
    // The top bit of each of eight bytes: a word with none of them set is all ASCII, whatever the
    // machine's byte order.
    constexpr std::uint64_t highBits = 0x8080808080808080;
    std::size_t length = 0;
    for (std::uint64_t word; bytes.size() - length >= sizeof word; length += sizeof word) {
        // Copied rather than read through a cast pointer, as the run may start at an unaligned
        // address.
        std::memcpy(&word, bytes.data() + length, sizeof word);
        if (word & highBits)
            break;
    }
    // Finds the exact end inside the word that stopped the loop, or takes the last bytes, too few
    // for a word.
    while (length < bytes.size() && static_cast<unsigned char>(bytes[length]) < 0x80)
        ++length;
    return length;
}

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined stand for the C1
// control of the same number, so that every byte has a character and comes back unchanged.
constexpr std::array<char32_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

char32_t Windows1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return highControls[byte - 0x80];
    return byte;
}

char Windows1252Byte(char32_t c)
{
    // U+0080 to U+009F must go through the table: U+0081 is in it and keeps its byte, U+0085 is
    // not and becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The index gives the byte back: U+20AC is at 0, so it becomes 0x80.
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

char* WriteUtf8(char32_t c, char* out)
{
    // U+20AC takes the three-byte branch and gives E2 82 AC. Surrogates and values above U+10FFFF
    // are not checked for here.
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The caller keeps pos below bytes.size(), since the lead byte is read unchecked.
Utf8Char DecodeUtf8Char(std::string_view bytes, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    // C0 and C1 are left out because they could start only overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // A character cut off by the end of the text counts as invalid.
    if (bytes.size() - pos < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        c = (c << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule out every overlong form: E0 9F BF decodes to 0x7FF, below
    // the 0x800 that three bytes must reach.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    return {c, length};
}

TextEncoding DetectEncoding(std::string_view bytes)
{
    for (std::size_t pos = 0;;) {
        pos += asciiRunLength(bytes.substr(pos));
        // An empty text ends here too, as UTF-8.
        if (pos == bytes.size())
            return TextEncoding::Utf8;
        const Utf8Char d = DecodeUtf8Char(bytes, pos);
        if (d.length == 0)
            return TextEncoding::Windows1252;
        pos += d.length;
    }
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Room for some growth: a byte above 0x7F becomes two or three, and the string grows further
    // if a quarter more is not enough.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t run = asciiRunLength(bytes.substr(pos));
        out.append(bytes.substr(pos, run));
        pos += run;
        if (pos < bytes.size()) {
            char utf8[4];
            out.append(utf8, WriteUtf8(Windows1252Char(static_cast<unsigned char>(bytes[pos++])), utf8));
        }
    }
    return out;
}

std::string DecodeToUtf8(std::string_view bytes)
{
    if (DetectEncoding(bytes) == TextEncoding::Utf8)
        return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}
