/*
 * Renders the foot planting debug drawing of one crew member and looks for red pixels where the
 * ground probe puts them. SetUp places the actor and centres the view on its feet, Draw runs a
 * character update and renders what that left in the world's debug draw, and the pixel helpers
 * search the image. The debug flags and the world debug draw are global, so TearDown resets both.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/session/game/WorldDebugDraw.h"

#include "../../../support/HeadlessBattle.h"
#include "../../../support/ScreenFrame.h"

namespace vek {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint8_t kRed[4] = {255, 0, 0, 255};

// A crew member on the headless battle's floor, the world's debug draw one world pixel to a frame pixel
// round its feet.
class FootPlantingGLTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        actor = &SpawnAt("crew_gunner", {3, 2});
        const fpVector2 feet = actor->Body.GetPosition();
        view = fpRect(feet.x - kWidth / 2.0f, feet.y - kHeight / 2.0f, float(kWidth), float(kHeight));
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        CreateWorldDebugDraw(nullptr, nullptr);
        GetWorldDebugDraw()->SetProjection(view);
    }
    void TearDown() override
    {
        // The flags are reached through a static accessor and outlive the fixture, so they go back
        // to their defaults for the next test.
        RigidCharacterSimulator::GetDebugFlags() = {};
        ReleaseWorldDebugDraw();
        HeadlessBattle::TearDown();
    }

    // The update queues the shapes, the render turns them into pixels, and the clear keeps them
    // out of the next image.
    RgbaImage Draw()
    {
        actor->AnimationChanged = true;
        world->Characters->UpdateFirstPass(kDt);
        const RgbaImage image =
            test::DrawTargetFrame(kClear, [](DrawContext& context) { GetWorldDebugDraw()->Render(context); });
        GetWorldDebugDraw()->Clear();
        return image;
    }
    // Takes the view's corner off a world point, so the feet land at the frame's centre, (120,
    // 60).
    iVector2 InFrame(fpVector2 point) const { return {int(point.x - view.x), int(point.y - view.y)}; }
    // Red within a pixel of the point.
    static bool RedNear(const RgbaImage& image, iVector2 at)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test::PixelNear(image, at.x + dx, at.y + dy, kRed))
                    return true;
        return false;
    }
    static bool AnyRed(const RgbaImage& image)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (test::PixelNear(image, x, y, kRed))
                    return true;
        return false;
    }

    Actor* actor = nullptr;
    fpRect view;
};

TEST_F(FootPlantingGLTest, EachFootShowsItsGroundPointAndNormalInRed)
{
    // The blank image first shows that nothing else draws red, so red found later comes from the
    // option.
    EXPECT_FALSE(AnyRed(Draw())) << "the option is off";

    RigidCharacterSimulator::GetDebugFlags().debugFootPlanting = true;
    const RgbaImage image = Draw();
    const RigidCharacter& character = *world->Characters->FindCharacter(actor->Id)->character;
    for (const char* name : {"Foot.R", "Foot.L"}) {
        AffineTransform foot;
        ASSERT_TRUE(character.GetBoneTransform(name, foot, -1)) << name;
        const float x = foot.translation.x;
        const RigidCharacterSimulator::GroundProbe ground = RigidCharacterSimulator::ProbeGround(*actor, x);
        ASSERT_EQ(ground.normal, fpVector2(0.0f, -1.0f)) << "a floor";
        const fpVector2 point(x, ground.y);
        // Y grows downwards, so -8 is above the ground, along the floor's normal.
        EXPECT_TRUE(RedNear(image, InFrame(point + fpVector2(0.0f, -8.0f)))) << name << ": the normal";
        EXPECT_TRUE(RedNear(image, InFrame(point + fpVector2(-5.0f, 0.0f)))) << name << ": the ring";
        EXPECT_TRUE(RedNear(image, InFrame(point + fpVector2(5.0f, 0.0f)))) << name << ": the ring";
        // With RedNear's margin this covers 13 to 15 pixels below the ground point.
        EXPECT_FALSE(RedNear(image, InFrame(point + fpVector2(0.0f, 14.0f)))) << name << ": below the ring";
    }
}

} // namespace
} // namespace vek
