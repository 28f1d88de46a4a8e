#include "engine/runtime/system/FrameworkConstants.h"
#include "engine/runtime/input/PointerState.h"
#include "engine/runtime/input/UserInput.h"

#include "engine/foundation/files/FileHandler.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

struct Frame
{
    float dt;
    float x;
    uint32_t mouseLeft;
};

// Feeds the frames along the x axis and returns the pointer after the last one.
PointerState Run(const FrameworkConstants& gestures, const std::vector<Frame>& frames)
{
    UserInput input;
    for (const Frame& frame : frames) {
        input.axes[kAxisMouseX] = frame.x;
        input.axes[kAxisMouseY] = 0.0f;
        input.GetAction("mouse_left").flags = frame.mouseLeft;
        input.pointer.AdvanceTime(frame.dt);
        input.pointer.Update(input, gestures);
    }
    return input.pointer;
}

// The "default" row of a framework_constants.xml in `bundle`, read through a table of its own.
std::shared_ptr<FrameworkConstants> LoadDefaultRow(const std::string& bundle, const test::TempFolder& temp)
{
    FileHandler::Init(bundle, temp / "user");
    DefinitionTable<FrameworkConstants> table("FrameworkConstants", "Settings", "Name", "", 0);
    table.LoadFile("Definitions/framework_constants.xml");
    return table.Find("default");
}

constexpr uint32_t kPress = kActionDown | kActionPressed;

// Every limit is exclusive: a release at exactly the tap time, or exactly the tap distance away, is no tap;
// a move of exactly the slide distance is no slide. Each case is given in fractions of the row's limits.
void ExpectExclusiveLimits(const FrameworkConstants& gestures)
{
    const float tapTime = gestures.GetTapTimeLimit();
    const float doubleTapTime = gestures.GetDoubleTapTimeLimit();
    const auto tapDistance = static_cast<float>(gestures.GetMouseTapMaximumDistance());
    const auto slideDistance = static_cast<float>(gestures.GetMouseSlideDistance());

    const struct
    {
        const char* what;
        float hold; // of the tap time
        float move; // of the tap distance
        bool tap;
    } taps[] = {
        {"quick and still", 0.5f, 0.0f, true},
        {"exactly the tap time", 1.0f, 0.0f, false},
        {"just inside the tap distance", 0.5f, 0.9f, true},
        {"exactly the tap distance", 0.5f, 1.0f, false},
    };
    for (const auto& c : taps) {
        const PointerState pointer =
            Run(gestures, {{0.0f, 0.0f, kPress}, {c.hold * tapTime, c.move * tapDistance, kActionReleased}});
        EXPECT_EQ(pointer.tap, c.tap) << c.what;
    }

    const struct
    {
        const char* what;
        float move; // of the slide distance
        bool slide;
    } slides[] = {
        {"exactly the slide distance", 1.0f, false},
        {"just beyond it", 1.05f, true},
    };
    for (const auto& c : slides) {
        const PointerState pointer =
            Run(gestures, {{0.0f, 0.0f, kPress}, {0.01f, c.move * slideDistance, kActionDown}});
        EXPECT_EQ(pointer.slide, c.slide) << c.what;
    }

    const struct
    {
        const char* what;
        float gap;  // of the double-tap time
        float move; // of the tap distance
        bool doubleTap;
    } doubleTaps[] = {
        {"soon and near", 0.5f, 0.5f, true},
        {"exactly the double-tap time", 1.0f, 0.0f, false},
        {"exactly the tap distance away", 0.5f, 1.0f, false},
    };
    for (const auto& c : doubleTaps) {
        const PointerState pointer = Run(gestures, {{0.0f, 0.0f, kPress},
                                                    {0.0f, 0.0f, kActionReleased},
                                                    {c.gap * doubleTapTime, c.move * tapDistance, kPress}});
        EXPECT_EQ(pointer.doubleTap, c.doubleTap) << c.what;
    }
}

TEST(PointerGestureLimits, TheShippedFileGivesExclusiveLimitsOfTenAndTwentyUnits)
{
    test::TempFolder temp;
    const auto row = LoadDefaultRow(std::string(VEK_SOURCE_DIR) + "/content/Bundle", temp);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetMouseTapMaximumDistance(), 10);
    EXPECT_EQ(row->GetMouseSlideDistance(), 20);
    ExpectExclusiveLimits(*row);
}

TEST(PointerGestureLimits, ARowsOwnLimitsAreTheOnesRecognised)
{
    // Every value lies well inside the built-in defaults, so a pointer that ignored the row would disagree.
    test::TempFolder temp;
    temp.Write(
        "Bundle/Definitions/framework_constants.xml",
        "<FrameworkConstants><Settings><Name>default</Name>"
        "<MouseTapMaximumDistance>4</MouseTapMaximumDistance><MouseSlideDistance>8</MouseSlideDistance>"
        "<TapTimeLimit>0.25</TapTimeLimit><DoubleTapTimeLimit>0.5</DoubleTapTimeLimit>"
        "</Settings></FrameworkConstants>");
    const auto row = LoadDefaultRow(temp / "Bundle", temp);
    ASSERT_NE(row, nullptr);
    ExpectExclusiveLimits(*row);
}

} // namespace
} // namespace vek
