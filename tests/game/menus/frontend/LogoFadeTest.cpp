/*
 * Checks two parts of LogoFade: the static centre calculations for a given rect, and the hide
 * amount stepped frame by frame, where a request has to be renewed between BeginFrame and
 * EndFrame.
 */
#include "game/menus/frontend/LogoFade.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(LogoFade, CentresMoveApartOnlyUnderDynamicWidth)
{
    struct Case
    {
        float width;
        bool dynamicWidth;
        float logo;
        float menu;
    };
    for (const Case& c : {Case{2000.0f, true, 670.0f, 1500.0f}, Case{1000.0f, true, 500.0f, 700.0f},
                          Case{2000.0f, false, 1000.0f, 1000.0f}, Case{1000.0f, false, 500.0f, 500.0f},
                          Case{400.0f, true, 200.0f, 200.0f}}) {
        SCOPED_TRACE(testing::Message() << c.width << (c.dynamicWidth ? " dynamic" : " fixed"));
        // The rect starts at x 100, yet a fixed 2000 wide rect expects 1000, so both centres are
        // offsets from the rect's left edge, not screen positions.
        const fpRect rect(100.0f, 0.0f, c.width, 1080.0f);
        EXPECT_NEAR(LogoFade::GetLogoCentreX(rect, c.dynamicWidth), c.logo, 1e-3f);
        EXPECT_NEAR(LogoFade::GetMenuCentreX(rect, c.dynamicWidth), c.menu, 1e-3f);
    }
}

TEST(LogoFade, HidingTakesHalfASecondEitherWayAndStopsAtItsEnds)
{
    LogoFade fade;
    const float dt = 1.0f / 60.0f;
    auto run = [&](int frames, bool requested) {
        for (int i = 0; i < frames; ++i) {
            fade.BeginFrame();
            fade.hideRequested = requested;
            fade.EndFrame(dt);
        }
    };
    // 15 frames of 1/60 s are 0.25 s, half the fade, so the amount reaches 0.5.
    run(15, true);
    EXPECT_NEAR(fade.amount, 0.5f, 1e-4f);
    run(15, true);
    EXPECT_NEAR(fade.amount, 1.0f, 1e-4f);
    run(10, true);
    EXPECT_EQ(fade.amount, 1.0f);
    run(30, false);
    EXPECT_NEAR(fade.amount, 0.0f, 1e-4f);
    run(5, false);
    EXPECT_EQ(fade.amount, 0.0f);
    fade.hideRequested = true;
    fade.BeginFrame();
    EXPECT_FALSE(fade.hideRequested) << "a request lasts one frame";
}

} // namespace
} // namespace vek
