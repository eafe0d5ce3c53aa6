/*
 * Checks that different spellings of an X display name come out as one name, so that equal servers
 * compare equal.
 */
#include "core/XDisplay.h"

#include <gtest/gtest.h>

namespace {
struct DisplayCase {
    const char* display;
    const char* canonical;
};

// The screen number goes, as do the unix forms of a local name. A tcp name without a host becomes
// localhost. Text that does not end in a colon, digits and at most one screen number stays
// untouched.
constexpr DisplayCase displayCases[] = {
    {":274", ":274"},
    {":274.0", ":274"},
    {":274.1", ":274"},
    {"unix:274", ":274"},
    {"unix:274.0", ":274"},
    {"unix/:274", ":274"},
    {"unix/unix:274.0", ":274"},
    {"localhost:274", "localhost:274"},
    {"localhost:10.0", "localhost:10"},
    {"tcp/localhost:274.0", "localhost:274"},
    {"tcp/:274", "localhost:274"},
    {"other.example:0.0", "other.example:0"},
    {"/tmp/launch-x/org.x:0", "/tmp/launch-x/org.x:0"},
    {"/tmp/launch-x/org.x:0.0", "/tmp/launch-x/org.x:0"},
    // Not display names: left alone.
    {"", ""},
    {"wayland-0", "wayland-0"},
    {":", ":"},
    {":x", ":x"},
    {":274.", ":274."},
    {":274.0.1", ":274.0.1"},
    {":2a", ":2a"},
};

TEST(CanonicalXDisplay, OneNamePerServerWhateverTheScreenOrTheLocalWayToIt)
{
    for (const DisplayCase& c : displayCases)
        EXPECT_EQ(CanonicalXDisplay(c.display), c.canonical) << c.display;
}
}
