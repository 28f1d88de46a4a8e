/*
 * Checks how entities enter and leave a world, and how ids are given out. A Recorder serves as the
 * world's hooks and also listens to its added and removed events, so one log shows the order of
 * both. Each Sequence arranges a battle, performs an action under recording and compares the log,
 * then looks at the state left behind. Removal takes two steps throughout: RemoveEntity queues,
 * and FlushRemovals does the work, including removals queued while it runs.
 */
#include "engine/foundation/math/Random.h"
#include "game/world/WorldEntityHooks.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/TileMap.h"

#include "../../support/CaseNames.h"
#include "../../support/GridTileMap.h"
#include "WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vek {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records every hook call and event of the world, in order, as "what id".
class Recorder : public WorldEntityHooks
{
public:
    // Both connections capture this and write to its log, so their handles are kept as members of
    // the same object.
    explicit Recorder(World& world) : m_world(world)
    {
        world.SetEntityHooks(this);
        m_added = world.EntityAdded.Connect([this](Entity& entity) { Note("added", entity); });
        m_removed = world.EntityRemoved.Connect([this](Entity& entity) { Note("removed", entity); });
    }

    void CreateCharacter(Entity& entity) override { Note("character", entity); }
    void CreateBodies(Entity& entity) override { Note("bodies", entity); }
    void TileMapRemoved(TileMap& map) override { Note("ship", map); }
    // Removes the passenger from within the ship's own removal. The log can then show that a
    // removal queued during a flush is carried out by that same flush, after the ship's own steps.
    void RemoveAboard(Entity& entity) override
    {
        Note("aboard", entity);
        m_world.RemoveEntity(entity, true);
    }
    void DestroyBodies(Entity& entity) override { Note("unbody", entity); }
    void DestroyCharacter(Entity& entity) override { Note("uncharacter", entity); }

    std::vector<std::string> log;

private:
    void Note(const char* what, const Entity& entity)
    {
        // The parentheses make a std::string first; two C strings could not be joined with +.
        log.push_back(what + (" " + std::to_string(entity.Id)));
    }

    World& m_world;
    Event<Entity&>::ConnectionHandle m_added;
    Event<Entity&>::ConnectionHandle m_removed;
};

// A ship of 4 x 3 tiles at the origin.
std::unique_ptr<TileMap> Ship()
{
    return test::GridTileMap({"....", "....", "____"});
}

// Places the entity, gives it an id and hands it to the world, which owns it from then on; the
// returned reference replaces the moved pointer. The position comes first because the parent map
// found for the entity depends on the tile it stands on.
Entity& Spawn(World& world, std::unique_ptr<Entity> entity, iVector2 tile = {1, 1})
{
    entity->Body.SetPosition(entity->TileToWorld(tile));
    world.AssignEntityId(*entity);
    return world.AddEntity(std::move(entity));
}

struct Sequence
{
    const char* name;
    // Builds the battle before recording starts.
    std::function<void(World&)> arrange;
    std::function<void(World&)> act;
    std::vector<std::string> log;
    std::function<void(const World&, const GameSession&)> check;
};

class WorldEntitiesTest : public test::WorldFixture, public ::testing::WithParamInterface<Sequence>
{
};

TEST_P(WorldEntitiesTest, HooksAndEventsComeInOrder)
{
    const Sequence& sequence = GetParam();
    if (sequence.arrange)
        sequence.arrange(*world);
    // Created after arrange, so that the entities spawned there leave nothing in the log.
    Recorder recorder(*world);
    sequence.act(*world);
    EXPECT_THAT(recorder.log, ElementsAreArray(sequence.log));
    if (sequence.check)
        sequence.check(*world, *session);
}

// The table is built before any test runs, but its lambdas run inside one, after SetUp has loaded
// the definitions they need. A fresh world gives out ids from 1, so the numbers in the logs follow
// the order of spawning.
const Sequence kSequences[] = {
    {"added at once",
     nullptr,
     [](World& world) { Spawn(world, std::make_unique<Ladder>(Random::GetGlobal())); },
     {"character 1", "bodies 1", "added 1"},
     [](const World& world, const GameSession&) {
         EXPECT_NE(world.Registry.FindEntity(1), nullptr);
         EXPECT_EQ(world.Registry.Ladders.Size(), 1u);
     }},
    {"actor joins the actor map",
     nullptr,
     [](World& world) { Spawn(world, test::MakeActor()); },
     {"character 1", "bodies 1", "added 1"},
     [](const World& world, const GameSession&) {
         EXPECT_NE(world.Registry.FindActor(1), nullptr);
         EXPECT_NE(world.Registry.FindGameObject(1), nullptr);
     }},
    {"pending until added",
     nullptr,
     [](World& world) {
         auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
         world.AssignEntityId(*ladder);
         // A queued entity already has its id but is found only among the pending ones; the hooks
         // and the added event wait for AddPendingEntities.
         world.QueueEntity(std::move(ladder));
         EXPECT_NE(world.FindPendingEntity(1), nullptr);
         EXPECT_EQ(world.Registry.FindEntity(1), nullptr);
         world.AddPendingEntities();
     },
     {"character 1", "bodies 1", "added 1"},
     [](const World& world, const GameSession&) {
         EXPECT_THAT(world.PendingAdditions, IsEmpty());
         ASSERT_NE(world.Registry.FindEntity(1), nullptr);
         EXPECT_EQ(world.Registry.FindEntity(1)->InsertionState, 2) << "inserted from the pending additions";
     }},
    {"removed while pending",
     nullptr,
     [](World& world) {
         auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
         world.AssignEntityId(*ladder);
         Entity& queued = world.QueueEntity(std::move(ladder));
         // An entity that never entered the registry leaves without a trace, hence the empty log.
         world.RemoveEntity(queued, false);
         world.FlushRemovals();
     },
     {},
     [](const World& world, const GameSession&) {
         EXPECT_THAT(world.PendingAdditions, IsEmpty());
         EXPECT_EQ(world.Registry.Size(), 0u);
     }},
    {"removal waits for the flush",
     [](World& world) { Spawn(world, std::make_unique<Ladder>(Random::GetGlobal())); },
     [](World& world) {
         Entity& ladder = *world.Registry.FindEntity(1);
         world.RemoveEntity(ladder, false);
         // A repeated request changes nothing, even with the other flag: the state stays 1, the
         // entity can still be found, and the log shows a single removal.
         world.RemoveEntity(ladder, true);
         EXPECT_EQ(ladder.RemovalState, 1);
         EXPECT_EQ(world.Registry.FindEntity(1), &ladder);
         world.FlushRemovals();
     },
     {"removed 1", "unbody 1", "uncharacter 1"},
     [](const World& world, const GameSession&) { EXPECT_EQ(world.Registry.Size(), 0u); }},
    {"player's ship goes with its children",
     [](World& world) {
         world.PlayerShipId = Spawn(world, Ship()).Id;
         Spawn(world, test::MakeActor(), {1, 1});
         // Column 20 is far beyond the ship's 4 columns, so this ladder, id 3, must outlive the
         // ship while the actor, id 2, goes with it.
         Spawn(world, std::make_unique<Ladder>(Random::GetGlobal()), {20, 1});
     },
     [](World& world) {
         world.RemoveEntity(*world.Registry.FindTileMap(1), false);
         world.FlushRemovals();
     },
     {"removed 1", "aboard 2", "ship 1", "unbody 1", "uncharacter 1", "removed 2", "unbody 2",
      "uncharacter 2"},
     [](const World& world, const GameSession& session) {
         EXPECT_EQ(world.PlayerShipId, 0u);
         EXPECT_TRUE(session.flushAssetsRequested);
         EXPECT_EQ(world.Registry.Size(), 1u);
         EXPECT_NE(world.Registry.FindEntity(3), nullptr);
     }},
    {"crew member lost",
     [](World& world) {
         Spawn(world, test::MakeActor("crew_gunner"));
         Spawn(world, test::MakeActor("pirate_grunt"));
         world.CrewIds = {1};
         world.LeaderActorId = 1;
         // Id 2 is a pirate here, not a ship: clearing the field depends on the id alone. Only id
         // 1 is listed as crew, so the pirate's loss is not recorded in LostCrew.
         world.EvacShipId = 2;
     },
     [](World& world) {
         world.RemoveEntity(*world.Registry.FindEntity(1), false);
         world.RemoveEntity(*world.Registry.FindEntity(2), false);
         world.FlushRemovals();
     },
     {"removed 1", "unbody 1", "uncharacter 1", "removed 2", "unbody 2", "uncharacter 2"},
     [](const World& world, const GameSession& session) {
         EXPECT_THAT(world.LostCrew, ElementsAre("crew_gunner"));
         EXPECT_EQ(world.LeaderActorId, 0u);
         EXPECT_EQ(world.EvacShipId, 0u);
         EXPECT_FALSE(session.flushAssetsRequested);
     }},
    {"a handler's removal is flushed too",
     [](World& world) {
         Spawn(world, std::make_unique<Ladder>(Random::GetGlobal()));
         Spawn(world, std::make_unique<Ladder>(Random::GetGlobal()));
     },
     [](World& world) {
         // Queues ladder 2 while the flush is still busy with ladder 1. The single FlushRemovals
         // call must notice the grown list and empty it.
         const auto chain = world.EntityRemoved.Connect([&world](Entity& entity) {
             if (entity.Id == 1)
                 world.RemoveEntity(*world.Registry.FindEntity(2), false);
         });
         world.RemoveEntity(*world.Registry.FindEntity(1), false);
         world.FlushRemovals();
     },
     {"removed 1", "unbody 1", "uncharacter 1", "removed 2", "unbody 2", "uncharacter 2"},
     [](const World& world, const GameSession&) {
         EXPECT_EQ(world.Registry.Size(), 0u);
         EXPECT_THAT(world.PendingRemovals, IsEmpty());
     }},
};

INSTANTIATE_TEST_SUITE_P(Sequences, WorldEntitiesTest, ::testing::ValuesIn(kSequences),
                         test::CaseNames([](const Sequence& sequence) { return sequence.name; }));

using WorldIdTest = test::WorldFixture;

TEST_F(WorldIdTest, IdsSkipZeroAndIdsInUse)
{
    struct Case
    {
        uint32_t last;
        std::vector<uint32_t> taken;
        uint32_t next;
    };
    // In the last case the search starts after 0xFFFFFFFE, finds 0xFFFFFFFF taken, wraps past 0,
    // which is never given out, finds 1 and 2 taken as well and settles on 3.
    const Case cases[] = {
        {0, {}, 1}, {41, {}, 42}, {0xFFFFFFFFu, {}, 1}, {0xFFFFFFFEu, {0xFFFFFFFFu, 1, 2}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        World fresh(session.get());
        for (uint32_t id : c.taken) {
            auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
            ladder->Id = id;
            fresh.AddEntity(std::move(ladder));
        }
        // Set after the taken entities are in, so that the search starts from exactly this value.
        fresh.LastEntityId = c.last;
        Ladder ladder(Random::GetGlobal());
        EXPECT_EQ(fresh.AssignEntityId(ladder), c.next);
        EXPECT_EQ(ladder.Id, c.next);
        EXPECT_EQ(fresh.LastEntityId, c.next);
    }
}

TEST_F(WorldIdTest, ActionIdsWrapPastZero)
{
    // The next increment wraps to 0, which has to be skipped.
    world->LastActionId = 0xFFFFFFFFu;
    EXPECT_EQ(world->AssignActionId(), 1u);
    EXPECT_EQ(world->AssignActionId(), 2u);
}

TEST_F(WorldIdTest, ParentMapIdIsTheShipUnderTheEntity)
{
    const uint32_t ship = Spawn(*world, Ship()).Id;
    EXPECT_EQ(Spawn(*world, std::make_unique<Ladder>(Random::GetGlobal()), {2, 1}).ParentMapId,
              int32_t(ship));
    EXPECT_EQ(Spawn(*world, std::make_unique<Ladder>(Random::GetGlobal()), {9, 9}).ParentMapId, 0);
    // The new ship's origin tile (0, 0) lies outside the first ship, which was placed at tile (1,
    // 1).
    EXPECT_EQ(Spawn(*world, Ship(), {0, 0}).ParentMapId, 0);
}

} // namespace
} // namespace vek
