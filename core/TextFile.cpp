#include "core/TextFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {
constexpr std::uint64_t everyByte = 0x0101010101010101;
constexpr std::uint64_t everyUnit = 0x0001000100010001;

// Most of a text is ASCII between line ends. Such runs go eight bytes or units at a time, tested
// a word at a time: each lane (byte or 16-bit unit) that needs a look of its own gets a mark, and
// the run ends at the first mark. The tests are exact lane by lane, with no carry between lanes.

// Marks the bytes of word with the top bit set.
constexpr std::uint64_t nonAsciiBytes(std::uint64_t word)
{
    return word & (everyByte * 0x80);
}

// Marks the 16-bit units of word from 0x80 up: a bit from 7 to 14 carries into 15, or 15 is set.
constexpr std::uint64_t nonAsciiUnits(std::uint64_t word)
{
    return (((word & (everyUnit * 0x7F80)) + everyUnit * 0x7F80) | word) & (everyUnit * 0x8000);
}

// Marks each lane whose low seven bits are those of c: only a lane with nothing in those bits but
// c's stays below 0x80 once 0x7F is added. With the ASCII test beside it, exactly the lanes equal to c.
constexpr std::uint64_t lanesLike(std::uint64_t word, char c, std::uint64_t every)
{
    const std::uint64_t low = (word ^ (every * c)) & (every * 0x7F);
    return ~(low + every * 0x7F) & (every * 0x80);
}

// The first lane, in the order of memory, that marks holds a mark in (marks is not 0).
constexpr unsigned firstMarkedLane(std::uint64_t marks, unsigned laneBits)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(marks)) / laneBits;
    else
        return static_cast<unsigned>(std::countl_zero(marks)) / laneBits;
}

// Copies bytes from pos to out, each widened to a unit, up to the first one that is not ASCII or
// is a CR or a LF, and returns its position. A word is widened whole even when a mark ends the run
// inside it; out has room, since no byte before it gave more than one unit.
std::size_t widenPlainRun(std::string_view bytes, std::size_t pos, char16_t*& out)
{
    char16_t* to = out;
    // Through local arrays: the compiler may then take each word whole rather than byte by byte.
    for (unsigned char in[8]; bytes.size() - pos >= sizeof in;) {
        std::uint64_t word;
        std::memcpy(in, bytes.data() + pos, sizeof in);
        std::memcpy(&word, in, sizeof word);
        char16_t wide[sizeof in];
        for (std::size_t i = 0; i < sizeof in; ++i)
            wide[i] = in[i];
        std::memcpy(to, wide, sizeof wide);
        const std::uint64_t marks
            = nonAsciiBytes(word) | lanesLike(word, '\r', everyByte) | lanesLike(word, '\n', everyByte);
        const std::size_t plain = marks ? firstMarkedLane(marks, 8) : sizeof in;
        pos += plain;
        to += plain;
        if (marks) {
            out = to;
            return pos;
        }
    }
    for (; pos < bytes.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte >= 0x80 || byte == '\r' || byte == '\n')
            break;
        *to++ = byte;
    }
    out = to;
    return pos;
}

// Copies units from pos to out, each narrowed to a byte, up to the first one that is not ASCII or
// is a LF, and returns its position; out has room for eight bytes more than that.
std::size_t narrowPlainRun(std::u16string_view text, std::size_t pos, char*& out)
{
    char* to = out;
    for (char16_t in[8]; text.size() - pos >= std::size(in);) {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(in, text.data() + pos, sizeof in);
        std::memcpy(&low, in, sizeof low);
        std::memcpy(&high, in + 4, sizeof high);
        char narrow[std::size(in)];
        for (std::size_t i = 0; i < std::size(in); ++i)
            narrow[i] = static_cast<char>(in[i]);
        std::memcpy(to, narrow, sizeof narrow);
        const std::uint64_t lowMarks = nonAsciiUnits(low) | lanesLike(low, '\n', everyUnit);
        const std::uint64_t highMarks = nonAsciiUnits(high) | lanesLike(high, '\n', everyUnit);
        const std::size_t plain = lowMarks    ? firstMarkedLane(lowMarks, 16)
                                  : highMarks ? 4 + firstMarkedLane(highMarks, 16)
                                              : std::size(in);
        pos += plain;
        to += plain;
        if (lowMarks | highMarks) {
            out = to;
            return pos;
        }
    }
    for (; pos < text.size() && text[pos] < 0x80 && text[pos] != '\n'; ++pos)
        *to++ = static_cast<char>(text[pos]);
    out = to;
    return pos;
}

// The editing area's document starts a new paragraph at these as at a line end, so that a save
// writes each of them as a line end.
bool endsParagraph(char32_t c)
{
    return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char16_t* writeUtf16(char32_t c, char16_t* out)
{
    if (c < 0x10000) {
        *out++ = static_cast<char16_t>(c);
    } else {
        *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    return out;
}

// The character that starts at text[pos], moving pos past it; '?' for half a surrogate pair.
char32_t takeCharacter(std::u16string_view text, std::size_t& pos)
{
    const char32_t unit = text[pos++];
    if (isHighSurrogate(unit) && pos < text.size() && isLowSurrogate(text[pos]))
        return 0x10000 + ((unit - 0xD800) << 10) + (text[pos++] - 0xDC00);
    if (isHighSurrogate(unit) || isLowSurrogate(unit))
        return U'?';
    return unit;
}

// Decodes in encoding; false, and the text half written, at the first byte that is not UTF-8.
bool decodeAs(TextEncoding encoding, std::string_view bytes, std::span<char16_t> text, TextFileFacts& facts)
{
    facts.encoding = encoding;
    facts.roundTrips = true;
    char16_t* out = text.data();
    for (std::size_t pos = 0; (pos = widenPlainRun(bytes, pos, out)) < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte == '\r' || byte == '\n') {
            const bool crLf = byte == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n';
            facts.roundTrips = facts.roundTrips && crLf;
            *out++ = u'\n';
            pos += crLf ? 2 : 1;
        } else if (encoding == TextEncoding::Windows1252) {
            out = writeUtf16(Windows1252Char(byte), out);
            ++pos;
        } else {
            // Four bytes of UTF-8 make two units, so no character needs more units than bytes.
            const Utf8Char c = DecodeUtf8Char(bytes, pos);
            if (c.length == 0)
                return false;
            pos += c.length;
            if (endsParagraph(c.c)) {
                facts.roundTrips = false;
                *out++ = u'\n';
            } else {
                out = writeUtf16(c.c, out);
            }
        }
    }
    facts.length = static_cast<std::size_t>(out - text.data());
    return true;
}
}

// The encoding is found on the way, as DetectEncoding would find it: a text that turns out not to
// be UTF-8 is decoded again from the start.
TextFileFacts DecodeTextFile(std::string_view bytes, std::span<char16_t> text)
{
    TextFileFacts facts;
    if (!decodeAs(TextEncoding::Utf8, bytes, text, facts))
        decodeAs(TextEncoding::Windows1252, bytes, text, facts);
    return facts;
}

TextFileText DecodeTextFile(std::string_view bytes)
{
    TextFileText file;
    file.text.resize(bytes.size());
    file.facts = DecodeTextFile(bytes, file.text);
    file.text.resize(file.facts.length);
    return file;
}

bool EncodeTextFile(std::u16string_view text, TextEncoding encoding, ByteSink& sink)
{
    // The bytes go out through one small buffer, a piece of the text at a time. A piece never
    // overflows it: no unit makes more than three bytes, and a surrogate pair that begins at the
    // piece's last unit one more.
    constexpr std::size_t pieceUnits = 64 * 1024;
    std::vector<char> buffer(3 * std::min(text.size(), pieceUnits) + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::u16string_view upToPieceEnd = text.substr(0, std::min(text.size(), pos + pieceUnits));
        char* out = buffer.data();
        while (pos < upToPieceEnd.size()) {
            pos = narrowPlainRun(upToPieceEnd, pos, out);
            if (pos == upToPieceEnd.size())
                break;
            if (text[pos] == u'\n' || text[pos] == u'\u2029') {
                ++pos;
                *out++ = '\r';
                *out++ = '\n';
                continue;
            }
            const char32_t c = takeCharacter(text, pos);
            if (encoding == TextEncoding::Utf8)
                out = WriteUtf8(c, out);
            else
                *out++ = Windows1252Byte(c);
        }
        if (!sink.write({buffer.data(), static_cast<std::size_t>(out - buffer.data())}))
            return false;
    }
    return true;
}

std::string EncodeTextFile(std::u16string_view text, TextEncoding encoding)
{
    struct Collected final : ByteSink {
        std::string bytes;
        bool write(std::string_view piece) override
        {
            bytes.append(piece);
            return true;
        }
    } collected;
    collected.bytes.reserve(text.size() + text.size() / 16);
    EncodeTextFile(text, encoding, collected);
    return std::move(collected.bytes);
}

std::string BareFileName(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext)
{
    const std::size_t found = name.find_last_of("./");
    if (found != std::string_view::npos && name[found] == '.')
        name = name.substr(0, found);
    return std::string(name) + std::string(ext);
}
