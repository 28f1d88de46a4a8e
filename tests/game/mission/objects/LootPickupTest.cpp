/*
 * Drives loot pickup through the interaction and loot simulators, then reads the outcome from two
 * places: the names in world->LootTaken and whether the crate's entity is gone. The usual path is
 * to spawn a crate, flush the pending adds, and let Touch run the interaction and flush the
 * removals. That last flush can free the crate, so the tests carry its id across it. One test
 * calls PickUp directly to look at the body before the flush; others follow the taken names
 * through a save into hand-out records, or look for the crate in a wreck loaded from an encounter
 * trigger.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/mission/objects/LootSimulator.h"
#include "game/session/campaign/EncounterTrigger.h"
#include "game/world/entities/GameObject.h"
#include "game/world/entities/Loot.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/BattleFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// The functions value that lets a touch take loot; the table below also passes 2, with which the
// crate stays.
constexpr int32_t kLootFunctions = 8;

// Over the player's cutter: the sample "supply_cache" gives its crate's loot item and two draws of the
// supplies table; "cargo_crate" its loot item alone.
class LootPickupTest : public test::BattleFixture
{
protected:
    // Ends by moving the walker to the world position of its own tile. Spawn derives positions
    // from that same tile, so a crate at offset 0 lies exactly where the walker stands.
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        LootTableLookup::Instance().Build();
        persistent->LootDecks.Fill();
        simulator->GetOrCreatePlayerShip(0.0f);
        walker = &SpawnActor("ava");
        walker->Body.SetPosition(walker->TileToWorld(walker->GetTilePosition()));
    }
    // On the walker's tile, or that many tiles to its right.
    GameObject& Spawn(const char* name, int tiles) const
    {
        const fpVector2 at = walker->TileToWorld(walker->GetTilePosition() + iVector2(tiles, 0));
        GameObject* object = Entities().SpawnGameObject(name, at, true);
        EXPECT_NE(object, nullptr);
        return *object;
    }
    // Flushes removals itself, so a reference from Spawn may dangle once this returns; check the
    // result with Gone and the id.
    void Touch(int32_t functions = kLootFunctions) const
    {
        simulator->GetInteractionSimulator().TouchObjects(*walker, functions, true);
        Entities().FlushPendingRemovals();
    }
    // By id: once the removal is flushed the object itself is freed.
    bool Gone(uint32_t id) const
    {
        // Covers both stages of a removal: still registered but marked with a non-zero
        // RemovalState, or already flushed and no longer found.
        const Entity* entity = world->Registry.FindEntity(id);
        return !entity || entity->RemovalState != 0;
    }

    // Set anew by each SetUp; a pointer kept from before a TearDown must not be used.
    Actor* walker = nullptr;
};

TEST_F(LootPickupTest, AWalkEndingOnLootPicksItUpOnce)
{
    struct Case
    {
        const char* name;
        const char* object;
        // Runs on the spawned crate after the adds are flushed and before the first touch.
        std::function<void(GameObject&)> setUp;
        int32_t functions;
        // Expected length of LootTaken; above 0 it also means that the crate must be gone.
        size_t taken;
    };
    const std::vector<Case> cases = {
        {"the crate's item and two draws", "supply_cache", [](GameObject&) {}, kLootFunctions, 3},
        {"the crate's item alone", "cargo_crate", [](GameObject&) {}, kLootFunctions, 1},
        {"a disabled crate stays", "supply_cache", [](GameObject& o) { o.Activation.Enabled = false; },
         kLootFunctions, 0},
        {"a touch without the loot function", "supply_cache", [](GameObject&) {}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the count has to restart at zero for each.
        world->LootTaken.clear();
        GameObject& crate = Spawn(c.object, 0);
        const uint32_t crateId = crate.Id;
        Entities().FlushPendingAdds();
        c.setUp(crate);
        Touch(c.functions);
        EXPECT_EQ(world->LootTaken.size(), c.taken);
        EXPECT_EQ(Gone(crateId), c.taken > 0);
        // The crate's own item is recorded ahead of the table's draws: 1 + 2 gives the 3 of the
        // first case.
        if (c.taken > 0) {
            EXPECT_EQ(world->LootTaken.front(), "crate_loot");
        }
        // A second touch at the same spot must add nothing: 3 stays 3 rather than becoming 6.
        Touch(c.functions);
        EXPECT_EQ(world->LootTaken.size(), c.taken) << "picked up once";
        // A crate left lying would share the walker's tile with the next case's crate. The
        // reference is used only when the id shows that the object still exists.
        if (!Gone(crateId))
            Entities().RemoveEntity(crate, true);
        Entities().FlushPendingRemovals();
    }
}

// Picked up, loot whose collision goes with its enabled flag is background until its removal ends.
TEST_F(LootPickupTest, PickedUpLootThatLosesItsCollisionWhenDisabledLosesIt)
{
    // A copy, so that the changes below don't reach the shared table's definition and the other
    // tests.
    auto definition =
        std::make_shared<GameObjectDefinition>(*GameObjectDefinition::GetTable().Find("cargo_crate"));
    definition->disabledRemovesCollision = true;
    definition->collisionBox = {-60.0f, -60.0f, 120.0f, 60.0f};
    // Built by hand because Spawn goes by name and would not use the altered copy. The world takes
    // ownership, leaving only the reference.
    auto owned = std::make_unique<Loot>(definition, Random::GetGlobal());
    owned->Body.SetPosition(walker->Body.GetPosition());
    world->AssignEntityId(*owned);
    auto& crate = static_cast<GameObject&>(world->AddEntity(std::move(owned)));
    ASSERT_NE(crate.Body.MainFixture, nullptr);
    ASSERT_EQ(crate.Body.CollisionCategory, definition->collisionType);
    // If the type were already 32, the checks after the pickup would pass without any change.
    ASSERT_NE(definition->collisionType, 32u);
    simulator->GetLootSimulator().PickUp(crate);
    EXPECT_EQ(world->LootTaken.size(), 1u);
    EXPECT_FALSE(crate.Activation.Enabled);
    EXPECT_EQ(crate.Body.CollisionCategory, 32u);
    // Box2D filters contacts by the fixture's own data, so the body's stored category alone would
    // not prove the change.
    EXPECT_EQ(crate.Body.MainFixture->GetFilterData().categoryBits, 32);
    Entities().FlushPendingRemovals();
}

TEST_F(LootPickupTest, OnlyTheLootUnderTheWalkerIsTouched)
{
    const uint32_t here = Spawn("cargo_crate", 0).Id;
    const uint32_t far = Spawn("cargo_crate", 3).Id;
    Entities().FlushPendingAdds();
    Touch();
    EXPECT_TRUE(Gone(here));
    EXPECT_FALSE(Gone(far));
    // Taking all, as the debug button does: each loot object in the world is used.
    simulator->GetInteractionSimulator().Interact(walker->Id, far, kLootFunctions);
    EXPECT_TRUE(Gone(far));
    // One item from each of the two crates.
    EXPECT_EQ(world->LootTaken.size(), 2u);
}

TEST_F(LootPickupTest, WhatWasTakenOutlivesASaveAndMakesTheHandOutRecords)
{
    Spawn("supply_cache", 0);
    Entities().FlushPendingAdds();
    Touch();
    const std::vector<std::string> taken = world->LootTaken;
    // Guards the comparisons below, which two empty lists would also satisfy.
    ASSERT_EQ(taken.size(), 3u);
    const std::vector<uint8_t> saved = test::WrittenBytes([&](OutputArchive& out) { world->SaveState(out); });
    // Emptied so that the names can only come back from the archive.
    world->LootTaken.clear();
    InputArchive in = test::ArchiveOver(saved);
    world->LoadState(in);
    EXPECT_EQ(world->LootTaken, taken);

    const std::vector<LootRecord> records = simulator->GetLootSimulator().GetTakenRecords();
    ASSERT_EQ(records.size(), taken.size());
    // Records keep the order of the pickups, so they are compared index by index.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].name, taken[i]);
}

// The first mission's wreck holds a supply crate where the crew comes aboard: a walk ending on the exit
// picks it up, whatever the seed; one ending short of it or on the scout's tile beyond does not.
TEST_F(LootPickupTest, TheScoutWrecksCrateLiesOnTheCrewsWayIn)
{
    const struct
    {
        int tiles;
        bool picked;
    } cases[] = {{-1, false}, {0, true}, {1, false}};
    for (const uint32_t seed : {1u, 2u, 3u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", " << c.tiles << " tiles in from the exit");
            // Every seed and offset pair, nine in all, gets a fresh world; the first TearDown ends
            // the set-up that ran before the test body.
            TearDown();
            SetUp();
            // Seeded after SetUp, so that random draws made there don't shift the ones the wreck
            // is generated from.
            Random::InitGlobal(seed);
            session->pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "wreck_drift");
            // Marked as started by hand, so that the single frame below is enough to bring the
            // wreck in.
            session->pendingTrigger->transitionStarted = true;
            Frame();
            const TileMap* wreck = nullptr;
            world->Registry.TileMaps.ForEach([&](TileMap& map) {
                if (map.Id != world->PlayerShipId)
                    wreck = &map;
            });
            ASSERT_NE(wreck, nullptr);
            uint32_t crate = 0;
            world->Registry.GameObjects.ForEach([&](GameObject& object) {
                if (object.Definition->GetName().view() == "supply_cache")
                    crate = object.Id;
            });
            ASSERT_NE(crate, 0u);
            // The exit tile is relative to the wreck, so the wreck's own tile position is added;
            // an offset of -1 then means one tile to the left of the exit.
            const iVector2 exit = wreck->GetTilePosition() + wreck->exitTile;
            walker->Body.SetPosition(walker->TileToWorld(exit + iVector2(c.tiles, 0)));
            world->LootTaken.clear();
            Touch();
            EXPECT_EQ(Gone(crate), c.picked);
            EXPECT_EQ(world->LootTaken.size(), c.picked ? 3u : 0u);
        }
    }
}

} // namespace
} // namespace vek
