/*
 * Runs FitWindowSize over a table of usable areas: the 1280 x 720 default shrinks to fit, and
 * stays as it is where a side is zero or negative.
 */
#include "platform/shell/WindowFit.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(WindowFit, TheDefaultWindowShrinksToTheUsableAreaKeepingItsAspect)
{
    // The height follows from the rounded width: 690 high allows 1226.67, so 1226 wide, and 1226 *
    // 720 / 1280 = 689.6 gives 689.
    const struct
    {
        const char* name;
        iVector2 usable;
        iVector2 size;
    } cases[] = {
        {"a large desktop keeps the default", {1920, 1050}, {1280, 720}},
        {"exactly the default", {1280, 720}, {1280, 720}},
        {"an 800 x 600 desktop under its panel: the width decides", {800, 570}, {800, 450}},
        {"a short desktop: the height decides, rounded down", {1280, 690}, {1226, 689}},
        {"a tall narrow area", {600, 1000}, {600, 337}},
        {"a tiny area still gets a window", {1, 1}, {1, 1}},
        {"an unknown area keeps the default", {0, 0}, {1280, 720}},
        {"a broken area keeps the default", {-800, 600}, {1280, 720}},
    };
    for (const auto& c : cases) {
        const iVector2 size = FitWindowSize(kDefaultWindowSize, c.usable);
        EXPECT_EQ(size, c.size) << c.name << ": " << size.x << "x" << size.y;
        // For an unknown or broken area the default comes back, which exceeds these bounds.
        if (c.usable.x > 0 && c.usable.y > 0) {
            EXPECT_LE(size.x, c.usable.x) << c.name;
            EXPECT_LE(size.y, c.usable.y) << c.name;
        }
    }
}

} // namespace
} // namespace vek
