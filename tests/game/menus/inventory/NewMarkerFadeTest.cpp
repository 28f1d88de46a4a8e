/*
 * Checks how the new-item marker fades with time and how a character's scale is chosen for a
 * button. The fade test drives one marker through a table of steps, so each row starts from the
 * state the row before left behind; the scale cases are independent calls.
 */
#include "game/menus/inventory/NewMarkerFade.h"

#include <gtest/gtest.h>

#include <limits>

namespace vek {
namespace {

TEST(NewMarkerFade, StaysWhileNewThenFadesInHalfASecond)
{
    NewMarkerFade marker;
    EXPECT_FALSE(marker.IsVisible());
    marker.SetNew(true);
    struct Step
    {
        const char* name;
        bool clear;
        float dt;
        float alpha;
        bool visible;
    };
    const Step steps[] = {
        {"new: full however long", false, 3.0f, 1.0f, true},
        {"cleared: half of it after 0.25 s", true, 0.25f, 0.5f, true},
        {"a quarter after 0.375 s", false, 0.125f, 0.25f, true},
        {"gone after 0.5 s", false, 0.125f, 0.0f, false},
        {"stays gone", false, 1.0f, 0.0f, false},
    };
    for (const Step& s : steps) {
        // The clear comes before the time step, so its 0.25 s already count: 1 - 0.25 / 0.5 = 0.5.
        if (s.clear)
            marker.ClearNew();
        EXPECT_NEAR(marker.Advance(s.dt), s.alpha, 1e-5f) << s.name;
        EXPECT_EQ(marker.IsVisible(), s.visible) << s.name;
    }
    marker.SetNew(true);
    marker.ClearNew();
    EXPECT_NEAR(marker.Advance(0.0f), 1.0f, 1e-5f) << "new again restarts the fade";
}

TEST(NewMarkerFade, CharactersFitHalfTheButtonUnderTheCap)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float extentX;
        float extentY;
        float scale;
    };
    // A button of 240 x 150.
    const Case cases[] = {
        {"small: the cap", 0.5f, 0.5f, 80.0f},
        {"wide: by the width", 4.0f, 0.5f, 30.0f},
        {"tall: by the height", 0.5f, 3.0f, 25.0f},
        {"no extent: the cap", 0.0f, 0.0f, 80.0f},
        {"an infinite extent: the other way", kInf, 3.0f, 25.0f},
        {"not a number: the cap", std::numeric_limits<float>::quiet_NaN(), 0.0f, 80.0f},
    };
    // Half the button is 120 x 75. An extent of 4 across allows 120 / 4 = 30 and one of 3 upwards
    // 75 / 3 = 25; the smaller result counts, and 0.5 x 0.5 would allow 150, so the cap of 80
    // holds.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FitCharacterScale(240.0f, 150.0f, c.extentX, c.extentY), c.scale) << c.name;
}

} // namespace
} // namespace vek
