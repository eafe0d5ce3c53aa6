/*
 * Checks what NormalBounds makes of a window that has settled: whether to place it again, and
 * which bounds to keep. The object starts from saved bounds, placedIn tells it the frame the
 * window was placed in, and settledAt then judges the reported bounds and frame. In these cases a
 * changed frame asks for a new placement and keeps the saved bounds, while an unchanged one does
 * not.
 */
#include "core/NormalBounds.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

// GoogleTest finds this through the namespace of TBounds, so it must stay outside the unnamed one.
void PrintTo(const TBounds& b, std::ostream* out)
{
    *out << "(" << b.left << "," << b.top << "," << b.width << "," << b.height << ")";
}

namespace {
constexpr TBounds saved{300, 200, 450, 300};
constexpr TFrame none{};
constexpr TFrame normalFrame{1, 20, 1, 5};
// A window manager that gives a maximized window no borders, only its title bar.
constexpr TFrame maximizedFrame{0, 19, 0, 0};

struct SettleCase {
    const char* name;
    bool positionsKnown;
    TFrame placedIn;
    TBounds reported;
    TFrame frame;
    bool placeAgain;
    TBounds kept;
};

// In the restored row the frame grows by 1, 1, 1 and 5, which turns 300, 200, 450, 300 into 299,
// 199, 452, 306: no move by the user. Where positions are unknown, the reported 0, 0 is ignored
// and only the size is taken.
const std::array settleCases = {
    SettleCase{"framed only after it was placed", true, none, {300, 200, 450, 300}, normalFrame, true, saved},
    SettleCase{"restored, sized for the maximized frame", true, maximizedFrame, {299, 199, 452, 306}, normalFrame,
               true, saved},
    SettleCase{"where it was placed", true, normalFrame, saved, normalFrame, false, saved},
    SettleCase{"without any frame, where it was placed", true, none, saved, none, false, saved},
    SettleCase{"moved by its user", true, normalFrame, {350, 240, 450, 300}, normalFrame, false, {350, 240, 450, 300}},
    SettleCase{"resized by its user", true, normalFrame, {300, 200, 490, 330}, normalFrame, false,
               {300, 200, 490, 330}},
    SettleCase{"put elsewhere by the window manager", true, none, {0, 0, 450, 300}, none, false, {0, 0, 450, 300}},
    SettleCase{"resized where positions are unknown", false, normalFrame, {0, 0, 490, 330}, normalFrame, false,
               {300, 200, 490, 330}},
    SettleCase{"where it was placed, positions unknown", false, none, {0, 0, 450, 300}, none, false, saved},
    SettleCase{"framed after it was placed, positions unknown", false, none, {0, 0, 450, 300}, normalFrame, true,
               saved},
};

TEST(NormalBounds, ASettledWindowIsPlacedAgainInANewFrameOrKeptWhereItsUserPutIt)
{
    for (const auto& c : settleCases) {
        NormalBounds normal(saved, c.positionsKnown);
        normal.placedIn(c.placedIn);
        EXPECT_EQ(normal.settledAt(c.reported, c.frame), c.placeAgain) << c.name;
        EXPECT_EQ(normal.bounds(), c.kept) << c.name;
    }
}

// The window shown maximized again after a hide has no normal size the window manager knows of:
// restored, it is placed from the kept bounds, at first in the frame it had while maximized.
TEST(NormalBounds, ARestoredWindowEndsAtItsKeptBoundsWhateverItsFrameWas)
{
    NormalBounds normal(saved, true);
    normal.placedIn(maximizedFrame);
    ASSERT_TRUE(normal.settledAt({299, 199, 452, 306}, normalFrame));
    // The new placement records its own frame, so a report in that same frame asks for no further
    // one.
    normal.placedIn(normalFrame);
    EXPECT_FALSE(normal.settledAt(saved, normalFrame));
    EXPECT_EQ(normal.bounds(), saved);
}
}
