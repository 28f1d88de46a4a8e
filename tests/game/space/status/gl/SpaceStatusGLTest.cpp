#include "engine/ui/widgets/Label.h"
#include "game/space/status/SpaceStatusUI.h"

#include "../../../menus/crew/gl/CrewGLFixture.h"
#include "../../../menus/mission/MissionFixture.h"

namespace vek {
namespace {

using test::PixelBox;
using test::PixelNear;

// The sample art: the bubble's frame; the pointers' warm yellow.
constexpr uint8_t kFrameColour[4] = {40, 60, 90, 255};

bool IsPointerArt(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 150 && p[2] < 100;
}

class SpaceStatusGL : public test::MissionFixtureOn<test::CrewGLFixture>
{
protected:
    void SetUp() override
    {
        MissionFixtureOn::SetUp();
        // The camera shows map (0, 0) to (1920, 1080) on the whole layout.
        m_world->camera.position = fpVector2(960.0f, 540.0f);
        m_world->camera.viewport = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        m_world->camera.UpdateTransform();
    }
};

TEST_F(SpaceStatusGL, PointersAndEffectsUnderTheBriefing)
{
    StandAt(test::kPirateDen);
    m_world->freeCamera = true;
    SpaceStatusUI status(&m_menu, *m_world);
    // An effect far from the bubble: the briefing after it still draws with the alpha blend.
    status.PlayEffect("map_ping", {1500.0f, 200.0f});
    for (int i = 0; i < 180; ++i) {
        status.ShowPointer("goal", {1400.0f, 800.0f}, "objective");
        RunFrames(status, 1);
    }
    ASSERT_NE(status.FindPointer("goal"), nullptr);
    const RgbaImage frame = DrawItem(status, "space_status");

    // The bubble below right of the den at (430, 150): its inside at pixel (300, 140).
    EXPECT_TRUE(PixelNear(frame, 300, 140, kFrameColour, 4)) << "the briefing";
    // The pointer's crosshair rings a point 30 units above (1400, 800), bobbing up to 12 units: pixel (700,
    // 385) give or take; nothing of it reaches the bubble.
    const PixelBox ring{680, 355, 720, 400};
    const std::vector<int> counts = CountInside(
        frame, PixelBox{0, 0, test::kHalfWidth - 1, test::kHalfHeight - 1}, {ring},
        {PixelBox::Of(Bubble(status.GetDescription()).GetScreenRect(), 0), PixelBox{700, 0, 959, 200}},
        IsPointerArt);
    EXPECT_GT(counts[0], 20) << "the crosshair";
}

} // namespace
} // namespace vek
