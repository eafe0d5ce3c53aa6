/*
 * Runs one table of texts through both integer readers, ParseProfileInteger and ParseInteger, and
 * compares each result with its own expected column, where an empty optional means that the text
 * is refused. The columns differ only where 0x or 0X is followed by acceptable hex digits: the
 * profile reader takes that prefix, the plain one does not.
 */
#include "core/Integer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {
struct IntegerCase {
    const char* name;
    const char* text;
    std::optional<std::int32_t> profile; // ParseProfileInteger
    std::optional<std::int32_t> plain;   // ParseInteger
};

constexpr auto none = std::nullopt;

// Decimals reach from -2147483647 to 2147483647, so -2147483648 is refused although it fits 32
// bits. Hex digits give the bits themselves: $FFFFFFFF is -1 and $80000000 the lowest value,
// written -2147483647 - 1 because 2147483648 does not fit an int. Leading zeros do not count, so
// $000000001 is 1, while $100000000 has nine digits that count and is refused. Spaces may stand
// before a decimal or a dollar but not before 0x.
const std::array integerCases = {
    IntegerCase{"lower 0x", "0xff", 255, none},
    IntegerCase{"upper 0X", "0XFF", 255, none},
    IntegerCase{"dollar", "$ff", 255, 255},
    IntegerCase{"0x alone", "0x", none, none},
    IntegerCase{"0X alone", "0X", none, none},
    IntegerCase{"0x bad digit", "0xfg", none, none},
    IntegerCase{"0x needs leading zero first", "x0ff", none, none},
    IntegerCase{"blank before 0x", " 0x1F", none, none},
    IntegerCase{"0x then dollar", "0x$1", none, none},
    IntegerCase{"unit after digits", "12pt", none, none},
    IntegerCase{"inner blank", "1 2", none, none},
    IntegerCase{"trailing blank", "12 ", none, none},
    IntegerCase{"empty", "", none, none},
    IntegerCase{"blanks only", "   ", none, none},
    IntegerCase{"leading blanks", "   42", 42, 42},
    IntegerCase{"leading tab", "\t42", none, none},
    IntegerCase{"plus", "+12", 12, 12},
    IntegerCase{"minus zero", "-0", 0, 0},
    IntegerCase{"sign alone", "-", none, none},
    IntegerCase{"double sign", "--1", none, none},
    IntegerCase{"blank after sign", "- 1", none, none},
    IntegerCase{"sign before dollar", "-$1", none, none},
    IntegerCase{"plus before dollar", "+$1", none, none},
    IntegerCase{"largest", "2147483647", 2147483647, 2147483647},
    IntegerCase{"smallest", "-2147483647", -2147483647, -2147483647},
    IntegerCase{"one past largest", "2147483648", none, none},
    IntegerCase{"lowest int32 refused", "-2147483648", none, none},
    IntegerCase{"far too large", "99999999999999999999", none, none},
    IntegerCase{"leading decimal zeros", "0000000000007", 7, 7},
    IntegerCase{"all ones is minus one", "$FFFFFFFF", -1, -1},
    IntegerCase{"top bit", "$80000000", -2147483647 - 1, -2147483647 - 1},
    IntegerCase{"nine digits", "$100000000", none, none},
    IntegerCase{"leading hex zeros do not count", "$000000001", 1, 1},
    IntegerCase{"many hex zeros", "$0000000000000FFFFFFFF", -1, -1},
    IntegerCase{"dollar alone", "$", none, none},
    IntegerCase{"blank then dollar", "  $1f", 31, 31},
    IntegerCase{"dollar then blank", "$ 1", none, none},
    IntegerCase{"0x long", "0x0000000000000001", 1, none},
    IntegerCase{"0x nine digits", "0x100000000", none, none},
};
}

TEST(Integer, ReadsByTheIntegerRules)
{
    for (const auto& c : integerCases) {
        EXPECT_EQ(ParseProfileInteger(c.text), c.profile) << c.name;
        EXPECT_EQ(ParseInteger(c.text), c.plain) << c.name;
    }
}
