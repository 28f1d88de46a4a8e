/*
 * Checks the life of on-screen pointers, which the world holds in a map keyed by name and target
 * id. A request through ShowPointer or ShowEntityPointer makes, refreshes or replaces an entry and
 * may add a sound request to the session. Update advances each pointer and clears its keep-alive
 * mark, so a pointer survives only if it is requested again before the next Update. Tests look
 * entries up with Find and read the visual's state.
 */
#include "game/mission/presentation/PointerSimulator.h"

#include "game/definitions/presentation/PointerDefinition.h"
#include "game/hud/PointerVisual.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

// "objective" has Priority 1 and starts at scale 8; "hint" has the default Priority 0 and scale 10.
class PointerSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    PointerSimulator& Pointers() const { return simulator->GetPointerSimulator(); }
    void Update() { Pointers().Update(UpdateInfo{1.0f / 60.0f, 0.0, false}); }
    // Returns null when there is no entry for the pair. The map keeps ownership, so the result
    // must not be used once an update has removed the entry.
    const PointerVisual* Find(const std::string& name, uint32_t target) const
    {
        const auto it = world->Pointers.find(World::PointerKey(name, target));
        return it == world->Pointers.end() ? nullptr : it->second.get();
    }
};

TEST_F(PointerSimulatorTest, RequestsMakeRefreshOrReplaceByPriority)
{
    struct Step
    {
        const char* name;
        const char* definition;
        fpVector2 target;
        bool announce;
        // What the pointer "goal" is afterwards, and the sounds so far.
        const char* shown;
        fpVector2 shownTarget;
        float phase;
        size_t sounds;
    };
    // All rows ask for the same key, "goal" with target 0, and no update runs between them, so
    // each row starts from what the one before left. The fourth asks for priority 0 while priority
    // 1 is shown and changes nothing, not even the target. The last matches the shown definition,
    // so it moves the target but keeps scale 8, quiet or not.
    const Step steps[] = {
        {"new, announced", "hint", {10.0f, 20.0f}, true, "hint", {10.0f, 20.0f}, 10.0f, 1},
        {"refreshed", "hint", {30.0f, 40.0f}, true, "hint", {30.0f, 40.0f}, 10.0f, 1},
        {"higher priority", "objective", {50.0f, 60.0f}, true, "objective", {50.0f, 60.0f}, 8.0f, 2},
        {"lower priority", "hint", {70.0f, 80.0f}, true, "objective", {50.0f, 60.0f}, 8.0f, 2},
        {"refreshed quietly", "objective", {90.0f, 10.0f}, false, "objective", {90.0f, 10.0f}, 8.0f, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Pointers().ShowPointer("goal", 0, step.definition, step.target, step.announce);
        const PointerVisual* pointer = Find("goal", 0);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->GetDefinition().GetName().view(), step.shown);
        EXPECT_EQ(pointer->GetTarget(), step.shownTarget);
        EXPECT_EQ(pointer->GetPhaseScale(), step.phase);
        EXPECT_TRUE(pointer->IsKeptAlive());
        ASSERT_EQ(session->soundRequests.size(), step.sounds);
        EXPECT_EQ(session->soundRequests.back().cue.view(), "pointer_ping");
        // With one sound so far it came from row 0, at x = 10, even after row 1 moved the pointer
        // to x = 30. The second came from row 2, at x = 50.
        EXPECT_EQ(session->soundRequests.back().x, steps[step.sounds == 1 ? 0 : 2].target.x)
            << "played at the target of the request that made the pointer";
    }
    EXPECT_EQ(world->Pointers.size(), 1u);
}

TEST_F(PointerSimulatorTest, KeysAreNameAndTargetAndAQuietPointerSkipsTheZoom)
{
    Pointers().ShowEntityPointer(7, {1.0f, 2.0f}, "hint", false);
    Pointers().ShowEntityPointer(8, {3.0f, 4.0f}, "hint", false);
    // An entity pointer is filed under its definition's name, so this request shares the name
    // "hint" with the two above and differs from them only by target 0.
    Pointers().ShowPointer("hint", 0, "hint", {5.0f, 6.0f}, false);
    ASSERT_EQ(world->Pointers.size(), 3u);
    for (const uint32_t target : {7u, 8u, 0u}) {
        SCOPED_TRACE(target);
        ASSERT_NE(Find("hint", target), nullptr);
        // Announced, a "hint" would start at its scale of 10; quiet, it starts at the final 1.
        EXPECT_EQ(Find("hint", target)->GetPhaseScale(), 1.0f);
    }
    EXPECT_TRUE(session->soundRequests.empty());
}

TEST_F(PointerSimulatorTest, APointerGoesAtTheFirstUpdateAfterAFrameWithoutARequest)
{
    world->Camera.position = fpVector2(400.0f, 300.0f);
    world->Camera.viewport = fpRect(0.0f, 0.0f, 800.0f, 600.0f);
    world->Camera.UpdateTransform();
    Pointers().ShowPointer("goal", 0, "hint", {10.0f, 20.0f}, true);
    Update();
    const PointerVisual* pointer = Find("goal", 0);
    ASSERT_NE(pointer, nullptr) << "requested since the last update";
    EXPECT_FALSE(pointer->IsKeptAlive()) << "the update clears it";
    EXPECT_LT(pointer->GetPhaseScale(), 10.0f) << "and advances it";
    const fpRect& view = world->Camera.visibleRect;
    // The inner rectangle is the visible one drawn in by 20 on each side, so a width of 800 would
    // become 760.
    EXPECT_EQ(pointer->GetInnerRect(0.0f),
              fpRect(view.x + 20.0f, view.y + 20.0f, view.width - 40.0f, view.height - 40.0f))
        << "the camera's rectangle is handed in";

    Pointers().ShowPointer("goal", 0, "hint", {10.0f, 20.0f}, true);
    Update();
    EXPECT_EQ(Find("goal", 0), pointer) << "refreshed, the same pointer lives on";
    // The update before this one cleared the mark and no request has set it since, so this one
    // removes the pointer. From here the old address must not be followed, hence the fresh
    // lookups.
    Update();
    EXPECT_EQ(Find("goal", 0), nullptr);
    EXPECT_TRUE(world->Pointers.empty());
}

TEST_F(PointerSimulatorTest, AnUnknownDefinitionShowsNothingAndIsLoggedOnce)
{
    // Has to exist before the requests, or their log lines would be missed.
    test::LogCapture log;
    Pointers().ShowPointer("goal", 0, "no_such_pointer", {}, true);
    Pointers().ShowPointer("goal", 0, "no_such_pointer", {}, true);
    EXPECT_TRUE(world->Pointers.empty());
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("no_such_pointer") != std::string::npos; }),
              1);
}

} // namespace
} // namespace vek
