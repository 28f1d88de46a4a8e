/*
 * Renders the debug lines from computer actors to the targets they know into an offscreen frame
 * and checks where red pixels turn up. The fixture extends the headless battle with boxes on the
 * actors, one screen and the world's debug draw. The test fills IntegerSet with target ids, sets
 * the static debug flag and calls Draw, which lets the simulator queue its lines before rendering
 * them. Expected points go through the same rectangle as the projection, so they can be compared
 * with the drawn ones.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/view/Screen.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/session/game/WorldDebugDraw.h"

#include "../../../support/HeadlessBattle.h"
#include "../../../support/ScreenFrame.h"

#include <cstdlib>
#include <vector>

namespace vek {
namespace {

// The frame keeps the proportions of kShipView: 1680 / 560 and 360 / 120 both give 3, the divisor
// in InFrame, so these sizes have to change together.
constexpr int kWidth = 560;
constexpr int kHeight = 120;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint8_t kRed[4] = {255, 0, 0, 255};
// The headless battle's ship, a third of a world pixel to a frame pixel.
const fpRect kShipView(-120.0f, -60.0f, 1680.0f, 360.0f);

// The headless battle's two crew members and two enemies, with the world's debug draw over the ship.
class KnownTargetsGLTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        SpawnSides();
        world->Registry.Actors.ForEach([&](Actor& actor) { GiveBox(actor); });
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        CreateWorldDebugDraw(nullptr, nullptr);
        GetWorldDebugDraw()->SetProjection(kShipView);
    }
    void TearDown() override
    {
        // The flags are reached through a static call and outlive the fixture, so a flag left set
        // would carry over into the next test.
        KnownTargetsSimulator::GetDebugFlags() = {};
        ReleaseWorldDebugDraw();
        HeadlessBattle::TearDown();
    }

    RgbaImage Draw()
    {
        simulator->GetActorSimulator().GetKnownTargetsSimulator().DebugDraw();
        const RgbaImage image =
            test::DrawTargetFrame(kClear, [](DrawContext& context) { GetWorldDebugDraw()->Render(context); });
        // Dropping the queued lines lets a second Draw in the same test start from nothing.
        GetWorldDebugDraw()->Clear();
        return image;
    }
    // The view starts at (-120, -60), so the world origin lands on frame pixel (40, 20).
    static iVector2 InFrame(fpVector2 world)
    {
        return {int((world.x - kShipView.x) / 3.0f), int((world.y - kShipView.y) / 3.0f)};
    }
    // The rows of the frame that hold red.
    static std::vector<int> RedRows(const RgbaImage& image)
    {
        std::vector<int> rows;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (test::PixelNear(image, x, y, kRed)) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
    Actor& ActorOf(uint32_t id) const { return *world->Registry.FindActor(id); }
};

TEST_F(KnownTargetsGLTest, EachAwakeComputerActorIsJoinedToTheTargetsItKnowsInRed)
{
    Actor& hunter = ActorOf(enemyIds[0]);
    Actor& sleeper = ActorOf(enemyIds[1]);
    Actor& prey = ActorOf(world->Party[0]);
    Actor& watcher = ActorOf(world->Party[1]);
    // The sleeper and the crew's line would run on rows of their own, up from the hunter's.
    sleeper.Body.SetPosition(sleeper.Body.GetPosition() - fpVector2(0.0f, 120.0f));
    hunter.Active = true;
    hunter.IntegerSet = {int32_t(prey.Id), 999999};
    sleeper.IntegerSet = {int32_t(watcher.Id)};
    watcher.IntegerSet = {int32_t(sleeper.Id)};

    EXPECT_TRUE(RedRows(Draw()).empty()) << "the option is off";

    KnownTargetsSimulator::GetDebugFlags().knownTargets = true;
    const RgbaImage image = Draw();
    const iVector2 from = InFrame(hunter.Body.GetBoxCentre());
    const iVector2 to = InFrame(prey.Body.GetBoxCentre());
    ASSERT_EQ(from.y, to.y);
    // Samples two pixels inward from both ends and at the midpoint; the signs rely on the hunter
    // standing to the right of its prey.
    for (const int x : {to.x + 2, (from.x + to.x) / 2, from.x - 2}) {
        bool lit = false;
        for (int dy = -1; dy <= 1; ++dy)
            lit = lit || test::PixelNear(image, x, from.y + dy, kRed);
        EXPECT_TRUE(lit) << "x " << x;
    }
    // Raising the sleeper by 120 world pixels moves it 40 frame rows, so a line that reaches it
    // would leave this band of one row either side.
    for (const int y : RedRows(image))
        EXPECT_LE(std::abs(y - from.y), 1) << "only the hunter's line is drawn";
}

} // namespace
} // namespace vek
