#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Equality of two files' bytes that, when they differ, tells their sizes and where they part
// rather than printing pages of them.
inline ::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, differing from byte " << (parted.first - actual.begin());
}
