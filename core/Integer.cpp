/*
 * Turns text into a 32-bit integer, or nullopt. ParseInteger skips leading spaces, then "$" picks
 * the hex path and anything else the decimal one, after at most one sign. ParseProfileInteger only
 * rewrites its prefix and joins that path. Both digit loops refuse the first foreign character, so
 * trailing spaces fail too.
 */
#include "core/Integer.h"

#include <string>

namespace {
constexpr std::int64_t maxMagnitude = 2147483647;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "$" has been taken off: at least one hex digit, at most 32 significant bits.
std::optional<std::int32_t> parseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        // The top four bits must be free before the shift, or they would be lost: "0FFFFFFFF"
        // reads as -1, "100000000" fails at its ninth digit.
        if (digit < 0 || (value >> 28) != 0)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (magnitude > maxMagnitude)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
}

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    if (text.front() == '$')
        return parseHex(text.substr(1));
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);
    return parseDecimal(text, negative);
}

std::optional<std::int32_t> ParseProfileInteger(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseInteger("$" + std::string(text.substr(2)));
    return ParseInteger(text);
}
