/*
 * Checks the actor simulator's queries on one open ship: who holds a tile, which cover lies near a
 * box, what can be used at a tile, whether a tile can be walked to, whether an actor is seen, and
 * what a damage shrug queues. Each test runs a table of cases through its query and compares the
 * answer with the pointers, ids or numbers expected. Where cases share an actor, an object or the
 * sequence list, the loop sets the state they depend on anew, so that one case does not leak into
 * the next.
 */
#include "engine/foundation/math/fpRect.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/InteractionType.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "../../../support/WalkTiles.h"
#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// A ship 14 tiles wide at the origin; every actor and crate stands in the middle of its tile with a body box
// of half a tile round it.
class ActorQueriesTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the ship is spawned into the battle it builds.
        ActorSimulatorFixture::SetUp();
        ship = &SpawnOpenShip(14);
    }

    // A tile is 120 by 60 units, so tile (3, 2) has its middle at (420, 150).
    static fpVector2 Middle(iVector2 tile) { return {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}; }
    void Box(GameObject& object, const fpRect& box = {-30.0f, -15.0f, 60.0f, 30.0f})
    {
        // The box is relative to the object's position: round the middle of tile (1, 2), at (180,
        // 150), the default covers x 150 to 210 and y 135 to 165 and touches no neighbouring tile.
        simulator->GetPhysicsSimulator().SetCollisionBox(object, box);
    }
    Actor& Standing(const char* definition, iVector2 tile)
    {
        Actor& actor = SpawnAt(definition, tile);
        Box(actor);
        return actor;
    }
    // A crate with the cover kind of the sample cover.
    GameObject& Crate(iVector2 tile, int32_t popUpState = 0,
                      const fpRect& box = {-30.0f, -15.0f, 60.0f, 30.0f})
    {
        GameObject& crate = *Entities().SpawnGameObject("cargo_crate", Middle(tile), true);
        crate.OccupancyState = popUpState;
        Box(crate, box);
        return crate;
    }
    // An object with an interaction sensor and its own priority.
    GameObject& Usable(iVector2 tile, int32_t priority)
    {
        // Works on a copy of the table's definition, since the changes below would otherwise reach
        // every crate that shares it.
        auto definition =
            std::make_shared<GameObjectDefinition>(*GameObjectDefinition::GetTable().Find("cargo_crate"));
        definition->collisionType = kObjectKindInteraction;
        definition->collisionBox = {-30.0f, -15.0f, 60.0f, 30.0f};
        definition->interactPriority = priority;
        auto object = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        object->Body.SetPosition(Middle(tile));
        // Makes the object usable from the start; the priority test switches this off again for
        // one of its objects.
        object->Activation.Enabled = true;
        world->AssignEntityId(*object);
        return static_cast<GameObject&>(world->AddEntity(std::move(object)));
    }

    TileMap* ship = nullptr;
};

TEST_F(ActorQueriesTest, WhoHoldsATile)
{
    Actor& grunt = Standing("pirate_grunt", {1, 2});
    Crate({1, 2}, 2); // lowered
    GameObject& crate = Crate({3, 2});
    Actor& walker = Standing("ava", {5, 2});
    // Walk tiles are listed from the end of the walk backwards: this walk goes over (6, 2) and
    // ends on (7, 2), which is the tile the walker then holds.
    test::SetWalkTiles(walker, {{7, 2}, {6, 2}});
    Actor& bosun = Standing("bosun", {9, 2});
    // A crate half a tile wide reaching 40 units into the tile to its right.
    GameObject& wide = Crate({10, 2}, 0, {-30.0f, -15.0f, 130.0f, 30.0f});
    // Stands squarely in its tile, so only the removal state can keep it from being found there.
    Standing("pirate_grunt", {13, 2}).RemovalState = 1;

    struct Case
    {
        const char* name;
        iVector2 tile;
        const Actor* excluded;
        // Whether a box that merely reaches into the tile counts. The wide crate stands on tile 10
        // and covers x 1230 to 1360, while tile 11 starts at 1320, so it is found there only with
        // this set.
        bool overlap;
        const GameObject* holder;
    };
    const std::vector<Case> cases = {
        {"a standing enemy beside lowered cover", {1, 2}, nullptr, false, &grunt},
        {"cover", {3, 2}, nullptr, false, &crate},
        {"cover also for an excluded actor", {3, 2}, &walker, false, &crate},
        {"the tile a walk leaves", {5, 2}, nullptr, false, nullptr},
        {"the tile a walk ends on", {7, 2}, nullptr, false, &walker},
        {"the walker excluded", {7, 2}, &walker, false, nullptr},
        {"a standing actor", {9, 2}, nullptr, false, &bosun},
        {"the standing actor excluded", {9, 2}, &bosun, false, nullptr},
        {"a box reaching in, without overlap", {11, 2}, nullptr, false, nullptr},
        {"a box reaching in, with overlap", {11, 2}, nullptr, true, &wide},
        {"a removed actor", {13, 2}, nullptr, false, nullptr},
        {"an empty tile", {0, 0}, nullptr, true, nullptr},
    };
    // Compares addresses, so a case passes only for that very object; null stands for a tile
    // nobody holds.
    for (const Case& c : cases)
        EXPECT_EQ(Actors().FindActorAtTile(c.tile, c.excluded, c.overlap), c.holder) << c.name;
}

TEST_F(ActorQueriesTest, CoverNearABoxIsLookedForHalfATileRoundIt)
{
    const uint32_t near = Crate({5, 5}).Id; // box 630..690 x 315..345
    const uint32_t left = Crate({3, 5}).Id; // box 390..450
    Standing("pirate_grunt", {5, 4});       // in reach, but no cover
    struct Case
    {
        const char* name;
        fpRect box;
        std::vector<uint32_t> found;
    };
    // The search area grows by a tile's half size on each side. The wide box, x 400 to 600,
    // becomes 340 to 660 and so touches both crates; the zero box reaches only from 540 to 660 and
    // misses the left one, which ends at 450.
    const std::vector<Case> cases = {
        {"a zero box at (600, 300) looks from (540, 270) over 120 x 60",
         {600.0f, 300.0f, 0.0f, 0.0f},
         {near}},
        {"a wide box", {400.0f, 300.0f, 200.0f, 0.0f}, {left, near}},
        {"far from all", {1500.0f, 900.0f, 10.0f, 10.0f}, {}},
    };
    for (const Case& c : cases) {
        // The 7 is a marker already in the list, which shows whether the query keeps what the
        // caller had collected.
        std::vector<uint32_t> out{7};
        Actors().CollectEntitiesNearBox(c.box.x, c.box.y, c.box.width, c.box.height, out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0], 7u) << c.name << ": appended, not emptied first";
        std::vector<uint32_t> found(out.begin() + 1, out.end());
        std::vector<uint32_t> expected = c.found;
        // Both lists are sorted because the order in which the entities are found is not part of
        // what is checked.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.name;
    }
}

TEST_F(ActorQueriesTest, TheBestInteractableIsTheUsableOneOfHighestPriority)
{
    GameObject& low = Usable({3, 2}, 1);
    Usable({3, 2}, 5);
    Usable({3, 2}, 5);
    // Has the highest priority of all but lies on another tile, so it would win if the tile were
    // ignored.
    Usable({8, 2}, 9);
    // Of equals the later in the physics world's list wins.
    std::vector<GameObject*> listed;
    simulator->GetPhysicsSimulator().FindInteractablesAtTile({3, 2}, listed);
    ASSERT_EQ(listed.size(), 3u);
    // Leaves the two objects of priority 5 in the order the physics world lists them, which need
    // not be the order they were spawned in.
    std::erase(listed, &low);
    GameObject& earlier = *listed[0];
    GameObject& later = *listed[1];
    struct Case
    {
        const char* name;
        iVector2 tile;
        uint32_t entityId;
        bool earlierUsable;
        const GameObject* best;
    };
    const std::vector<Case> cases = {
        {"the later of equals", {3, 2}, 0, true, &later},
        {"not the entity itself", {3, 2}, later.Id, true, &earlier},
        {"only what may be used", {3, 2}, later.Id, false, &low},
        {"nothing there", {5, 2}, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        // Set for each case, as the objects are shared. With the later one left out and the
        // earlier one disabled, priority 1 is the best that remains.
        earlier.Activation.Enabled = c.earlierUsable;
        EXPECT_EQ(Actors().FindBestInteractable(c.tile, c.entityId, kInteractionUse), c.best) << c.name;
    }
    // The last case has enabled the earlier object again, so both equals compete here and the
    // later one must win once more.
    const Actor& ava = SpawnAt("ava", {3, 2});
    EXPECT_EQ(Actors().FindInteractableAt(ava, kInteractionUse), &later) << "at its own tile";
}

TEST_F(ActorQueriesTest, ReachingATilePlansTheWalk)
{
    Actor& ava = Standing("ava", {2, 2});
    Standing("pirate_grunt", {4, 2});
    struct Case
    {
        const char* name;
        iVector2 tile;
        bool ignoreOccupancy;
        bool reached;
        // Separate from being reached: an actor already on the tile reaches it without any walk
        // steps.
        bool walks;
    };
    const std::vector<Case> cases = {
        {"its own tile", {2, 2}, false, true, false},
        {"a free tile", {3, 2}, false, true, true},
        {"a tile another actor holds", {4, 2}, false, false, false},
        {"the same, occupancy ignored", {4, 2}, true, true, true},
        {"off the ship", {30, 2}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one actor, so the path and the flag of the case before must go, or a
        // refused walk would seem to have been planned.
        ava.WalkPath.Clear();
        ava.RefreshAnimation = false;
        EXPECT_EQ(Actors().CanReachTile(ava, c.tile, c.ignoreOccupancy), c.reached);
        EXPECT_EQ(ava.HasWalkSteps(), c.walks);
        if (c.walks) {
            EXPECT_EQ(Actors().GetTargetTile(ava), c.tile);
            EXPECT_TRUE(ava.RefreshAnimation);
        }
    }
    // Far outside the 14 tiles of the ship, so it has no node. The tile asked for is the one it
    // stands at, which alone would count as reached for an actor on the ship.
    Actor& stray = SpawnAt("bosun", {40, 40});
    ASSERT_EQ(stray.Node, nullptr);
    EXPECT_FALSE(Actors().CanReachTile(stray, {40, 40}, false)) << "no node to start from";
}

TEST_F(ActorQueriesTest, AnActorIsVisibleOnARevealedCellOrWalkingToOne)
{
    SetRevealed(*ship, {6, 1}, true);
    struct Case
    {
        const char* name;
        iVector2 stands;
        // The end of the walk comes first, as above: {6, 1}, {3, 1} ends on the revealed cell
        // although the next step is still dark. An empty list stands still.
        std::vector<iVector2> walk;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"in the dark", {2, 1}, {}, false},
        {"on the revealed cell", {6, 1}, {}, true},
        {"walking to it", {2, 1}, {{6, 1}, {3, 1}}, true},
        {"walking elsewhere", {2, 1}, {{3, 1}}, false},
    };
    for (const Case& c : cases) {
        Actor& actor = SpawnAt("ava", c.stands);
        test::SetWalkTiles(actor, c.walk);
        EXPECT_EQ(Actors().IsActorVisible(actor), c.visible) << c.name;
    }
}

TEST_F(ActorQueriesTest, DamageShrugQueuesTheMendedHitPointsAndForgetsTheDamage)
{
    struct Case
    {
        const char* name;
        int32_t shrug;
        int32_t damage;
        int32_t missing;
        int32_t mended; // 0: nothing queued
    };
    const std::vector<Case> cases = {
        {"capped by the missing hit points", 3, 10, 2, 2},
        {"capped by the shrug", 3, 10, 5, 3},
        {"one point of damage leaves nothing", 3, 1, 5, 0},
        {"no shrug", 0, 10, 5, 0},
        {"no damage", 3, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what earlier cases queued, so that the count and the first entry below belong to
        // this case alone.
        world->Sequences.clear();
        Actor& actor = SpawnActor("ava");
        // The definition is shared, so this actor gets a changed copy of its own instead.
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        definition->damageShrug = c.shrug;
        actor.ActorDef = definition;
        // Puts the actor exactly the missing points below its full hit points. With 2 missing and
        // a shrug of 3, only 2 can be mended.
        actor.HitPoints = definition->hitPoints - c.missing;
        actor.DamageTakenThisTurn = c.damage;
        Actors().ApplyDamageShrug(actor);
        // Holds for the cases that mend nothing too: the damage is forgotten either way.
        EXPECT_EQ(actor.DamageTakenThisTurn, 0);
        ASSERT_EQ(world->Sequences.size(), c.mended > 0 ? 1u : 0u);
        if (c.mended == 0)
            continue;
        // The cast is unchecked; it relies on the single queued sequence being an actor effect.
        const auto& effect = static_cast<const SequenceActorEffect&>(*world->Sequences[0]);
        EXPECT_EQ(effect.HitPointChange, c.mended);
        EXPECT_TRUE(effect.PlayerFaction);
        EXPECT_EQ(effect.WorldText, const_string_ref("modifier_positive"));
        EXPECT_EQ(effect.Text, "mended");
    }
}

} // namespace
} // namespace vek
