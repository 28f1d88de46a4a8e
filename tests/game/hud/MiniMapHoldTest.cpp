/*
 * Checks how a docking latch, the queued sequences, the input freeze, the space map and the open
 * menus decide whether the minimap is faded or compact. The tests put the world and session into a
 * state and call ComputeMiniMapHold, which returns the two flags for that moment and updates a
 * latch that the caller keeps between calls. One test carries a latch through a docking and its
 * aftermath; the other runs a table of single calls that start with a clear latch.
 */
#include "game/hud/MiniMapHold.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/script/Sequence.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/tilemap/TileMap.h"

#include "HudFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class MiniMapHold : public test::HudFixture
{
protected:
    void SetUp() override
    {
        // AddShip builds its tile map from the global generator, so the generator exists before
        // the world and is shut down after the world is gone.
        Random::InitGlobal(3);
        HudFixture::SetUp();
    }
    void TearDown() override
    {
        HudFixture::TearDown();
        Random::ShutdownGlobal();
    }

    // The world owns the ship; the returned reference lets a test change the docking state later.
    TileMap& AddShip(DockingState state)
    {
        auto map = std::make_unique<TileMap>(Random::GetGlobal());
        map->dockingState = state;
        world->AssignEntityId(*map);
        return static_cast<TileMap&>(world->AddEntity(std::move(map)));
    }
    void Queue(const char* kind, bool done = false)
    {
        world->Sequences.push_back(std::make_shared<Sequence>(kind));
        world->Sequences.back()->Done = done;
    }
    // Replaces the level an earlier case left: 2 still counts as frozen after the two ticks, 0
    // does not.
    void Freeze(int32_t level)
    {
        world->InputLock.Set(0, level);
        world->InputLock.Tick();
        world->InputLock.Tick();
    }
};

TEST_F(MiniMapHold, ADockingShipHoldsTheMinimapFadedUntilTheSequencesTalkAndFreezeAreOver)
{
    bool latch = false;
    TileMap& ship = AddShip(DockingState::DockingIn);
    EXPECT_TRUE(ComputeMiniMapHold(latch, *world, {}).faded);
    EXPECT_TRUE(latch);

    ship.dockingState = DockingState::Docked;
    Queue("conversation");
    MiniMapHoldFlags flags = ComputeMiniMapHold(latch, *world, {});
    EXPECT_TRUE(latch) << "a sequence follows the docking";
    EXPECT_TRUE(flags.faded);
    EXPECT_TRUE(flags.compact) << "a conversation in front";
    // With the conversation done, the talk alone has to keep the latch set.
    world->Sequences.back()->Done = true;
    MiniMapHoldInputs talking;
    talking.talkShowing = true;
    EXPECT_TRUE(ComputeMiniMapHold(latch, *world, talking).faded);
    EXPECT_TRUE(latch);
    flags = ComputeMiniMapHold(latch, *world, {});
    EXPECT_FALSE(latch);
    EXPECT_FALSE(flags.faded);
    EXPECT_FALSE(flags.compact);

    // An unfinished sequence prolongs a latch that is set but does not set one.
    Queue("wait");
    EXPECT_FALSE(ComputeMiniMapHold(latch, *world, {}).faded) << "a clear latch stays clear";

    auto bar = std::make_shared<EncounterDefinition>();
    bar->missionType = EncounterKind::Bar;
    world->CurrentEncounter = bar;
    ship.dockingState = DockingState::DockingIn;
    ComputeMiniMapHold(latch, *world, {});
    EXPECT_FALSE(latch) << "no hold in a bar";
}

// One frame's flags by what shows, without a docking ship.
TEST_F(MiniMapHold, TheFlagsFollowTheSequencesTheTalkTheFreezeAndTheOpenMenus)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, bool>> sequences;
        int32_t freeze;
        MiniMapHoldInputs inputs;
        bool spaceMap;
        bool faded;
        bool compact;
    };
    MiniMapHoldInputs second;
    second.onSecondScreen = true;
    MiniMapHoldInputs secondWithResults = second;
    secondWithResults.resultsOpen = true;
    MiniMapHoldInputs inventory;
    inventory.inventoryOpen = true;
    inventory.onSecondScreen = true;
    MiniMapHoldInputs buy;
    buy.buyOpen = true;
    MiniMapHoldInputs talk;
    talk.talkShowing = true;
    // Finished sequences are passed over when the front one is sought: a done "wait" leaves
    // "enemyIntro" in front and gives compact, while an unfinished "wait" keeps "spawn" from
    // counting. On the second screen a freeze gives compact but no fade, and a pending evacuation
    // fades the map with the inventory open but not alone.
    const std::vector<Case> cases = {
        {"nothing", {}, 0, {}, false, false, false},
        {"frozen", {}, 2, {}, false, true, true},
        {"talk", {}, 0, talk, false, true, true},
        {"evacuation pending", {{"evac", false}}, 0, {}, false, true, false},
        {"evacuation done", {{"evac", true}}, 0, {}, false, false, false},
        {"enemy intro in front", {{"wait", true}, {"enemyIntro", false}}, 0, {}, false, false, true},
        {"spawn behind another", {{"wait", false}, {"spawn", false}}, 0, {}, false, false, false},
        {"second screen, frozen", {}, 2, second, false, false, true},
        {"second screen, results", {}, 0, secondWithResults, false, true, false},
        {"second screen, evacuation and inventory", {{"evac", false}}, 0, inventory, false, true, false},
        {"second screen, evacuation alone", {{"evac", false}}, 0, second, false, false, false},
        {"space map", {}, 0, {}, true, true, true},
        {"buy menu", {}, 0, buy, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world and session, so sequences, freeze and space map are all set
        // anew; "buy menu" would otherwise still be on the space map.
        world->Sequences.clear();
        for (const auto& [kind, done] : c.sequences)
            Queue(kind, done);
        Freeze(c.freeze);
        if (c.spaceMap)
            session->EnterSpaceMap();
        else if (session->IsOnSpaceMap())
            session->LeaveSpaceMap();
        bool latch = false;
        const MiniMapHoldFlags flags = ComputeMiniMapHold(latch, *world, c.inputs);
        EXPECT_EQ(flags.faded, c.faded);
        EXPECT_EQ(flags.compact, c.compact);
        EXPECT_FALSE(latch);
    }
}

} // namespace
} // namespace vek
