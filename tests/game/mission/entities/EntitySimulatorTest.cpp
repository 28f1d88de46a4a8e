/*
 * Checks how entities enter and leave the world through the fixture's entity simulator. A spawned
 * entity goes straight into the registry and raises EntityAdded, or waits in PendingAdditions
 * until FlushPendingAdds; removals run the same two ways, with PendingRemovals and
 * FlushPendingRemovals for the queued ones. The fixture builds a battle before each test and
 * collects the ids that EntityAdded reports, so the tests can compare that list with the registry
 * and the queues. The preview projectile stands apart: it is reused from one reset to the next and
 * is not counted in the registry.
 */
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Projectile.h"

#include "../../../support/BattleFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

class EntitySimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        // Connected after Build, so anything the build itself adds is not listed and each test
        // starts with an empty list.
        m_added = world->EntityAdded.Connect([this](Entity& entity) { added.push_back(entity.Id); });
    }

    std::vector<uint32_t> added;

private:
    // Declared after the list its callback fills, so it is destroyed before that list.
    Event<Entity&>::ConnectionHandle m_added;
};

// Queued entities join at the flush, in the order they were queued, and are then of entry stage 2; an
// entity added at once keeps stage 0.
TEST_F(EntitySimulatorTest, QueuedEntitiesJoinAtTheFlushInTheirOrder)
{
    Actor* now = Entities().SpawnActor("ava", {}, true);
    GameObject* first = Entities().SpawnGameObject("cargo_crate", {}, false);
    Actor* second = Entities().SpawnActor("bosun", {}, false);
    ASSERT_TRUE(now && first && second);
    // Only the spawn with a true last argument has raised EntityAdded so far; the other two are
    // waiting.
    EXPECT_EQ(added, std::vector<uint32_t>{now->Id});
    // Until the flush a queued entity is found through FindPendingEntity alone, so code holding
    // its id must not look only in the registry.
    EXPECT_EQ(world->FindPendingEntity(first->Id), first);
    EXPECT_EQ(world->Registry.FindEntity(first->Id), nullptr);
    Entities().FlushPendingAdds();
    EXPECT_EQ(added, (std::vector<uint32_t>{now->Id, first->Id, second->Id}));
    EXPECT_EQ(now->InsertionState, 0);
    EXPECT_EQ(first->InsertionState, 2);
    EXPECT_EQ(second->InsertionState, 2);
    EXPECT_TRUE(world->PendingAdditions.empty());
}

TEST_F(EntitySimulatorTest, UnknownNamesSpawnNothing)
{
    // Each kind of spawn answers an unknown definition name with null, and the counts at the end
    // show that no half-made entity is left behind in the registry or the queue.
    EXPECT_EQ(Entities().SpawnActor("no_such_actor", {}, true), nullptr);
    EXPECT_EQ(Entities().SpawnGameObject("no_such_object", {}, true), nullptr);
    EXPECT_EQ(Entities().SpawnPhysicalObject("no_such_object", {}, true), nullptr);
    EXPECT_EQ(Entities().SpawnProjectile("no_such_shot", {}, {1.0f, 0.0f}, true), nullptr);
    EXPECT_EQ(Entities().SpawnEffect("no_such_effect", {}, 0.0f, true), nullptr);
    EXPECT_EQ(Entities().SpawnWorldText("no_such_text", {}, true), nullptr);
    EXPECT_EQ(Entities().ResetPreviewProjectile("no_such_shot", {}, {1.0f, 0.0f}), nullptr);
    EXPECT_EQ(world->Registry.Size(), 0u);
    EXPECT_TRUE(world->PendingAdditions.empty());
}

// By id: silent or not, at once or at the flush; a second removal changes nothing.
TEST_F(EntitySimulatorTest, RemovalsBySilenceAndTiming)
{
    struct Case
    {
        const char* name;
        bool silent;
        bool immediate;
        int32_t state;
    };
    // RemovalState 1 marks an ordinary removal and 2 a silent one; timing does not change the
    // number. In the "queued" case the first call sets 1, then two more calls ask for a silent
    // removal, which would be 2, and the state must still read 1.
    for (const Case& c : {Case{"queued", false, false, 1}, Case{"queued silently", true, false, 2},
                          Case{"at once", false, true, 1}, Case{"at once silently", true, true, 2}}) {
        SCOPED_TRACE(c.name);
        Actor& actor = SpawnActor("ava");
        const uint32_t id = actor.Id;
        // Starts at a value no removal sets, so a listener that is not called fails the check
        // below.
        int32_t seenState = -1;
        const auto removed =
            world->EntityRemoved.Connect([&](Entity& entity) { seenState = entity.RemovalState; });
        Entities().RemoveEntityById(id, c.silent, c.immediate);
        // An immediate removal has deleted the actor: only its id may be used again.
        if (!c.immediate)
            Entities().RemoveEntity(actor, !c.silent);
        // Asks again by id with the opposite silence. After an immediate removal the id is already
        // gone from the registry, so this also covers removing an entity that no longer exists.
        Entities().RemoveEntityById(id, !c.silent, false);
        EXPECT_EQ(world->Registry.FindEntity(id) == nullptr, c.immediate);
        if (!c.immediate) {
            EXPECT_EQ(actor.RemovalState, c.state) << "the first removal decides";
            EXPECT_EQ(world->PendingRemovals.size(), 1u) << "queued once";
            Entities().FlushPendingRemovals();
        }
        // The listener reads the state during the removal itself, so RemovalState has to be set
        // before EntityRemoved is raised.
        EXPECT_EQ(seenState, c.state);
        EXPECT_EQ(world->Registry.FindEntity(id), nullptr);
    }
    // An id that was not handed out here is ignored; the test passes if the call simply returns.
    Entities().RemoveEntityById(9999, false, true);
}

TEST_F(EntitySimulatorTest, AGameObjectHasABoxBodyOfItsCollisionTypeWhileItIsInTheWorld)
{
    GameObject& crate = *Entities().SpawnGameObject("door", {240.0f, 120.0f}, true);
    EXPECT_NE(dynamic_cast<Door*>(&crate), nullptr) << "of the class its special type asks for";
    const GameObjectDefinition& definition = *crate.Definition;
    // Asserted rather than expected, because the lines below read through both pointers.
    ASSERT_NE(crate.Body.BoxBody, nullptr);
    ASSERT_NE(crate.Body.MainFixture, nullptr);
    EXPECT_EQ(crate.Body.MainFixture->GetFilterData().categoryBits, uint16_t(definition.collisionType));
    EXPECT_EQ(crate.Body.BoxOrigin, fpVector2(definition.collisionBox.x, definition.collisionBox.y));
    EXPECT_EQ(crate.Body.BoxSize, fpVector2(definition.collisionBox.width, definition.collisionBox.height));
    // Read back from Box2D's metres.
    EXPECT_NEAR(crate.Body.GetPosition().x, 240.0f, 1e-3f);
    EXPECT_NEAR(crate.Body.GetPosition().y, 120.0f, 1e-3f);
    EXPECT_EQ(world->Physics.GetBox2DWorld().GetBodyCount(), 2) << "the static ground and the door";

    Entities().RemoveEntity(crate, false);
    Entities().FlushPendingRemovals();
    // One body less than before: the flush destroys the door's body along with the entity and
    // leaves the ground.
    EXPECT_EQ(world->Physics.GetBox2DWorld().GetBodyCount(), 1);
}

TEST_F(EntitySimulatorTest, ClearRemovesEverythingSilentlyAndDropsTheQueued)
{
    // One entity in each place Clear has to empty: the registry, the queue of additions and the
    // preview slot.
    SpawnActor("ava");
    Entities().SpawnGameObject("cargo_crate", {}, false);
    Entities().ResetPreviewProjectile("pistol_round", {}, {1.0f, 0.0f});
    std::vector<int32_t> states;
    const auto removed =
        world->EntityRemoved.Connect([&](Entity& entity) { states.push_back(entity.RemovalState); });
    Entities().Clear();
    // A single entry, for the actor: it is removed with the silent state 2, while the queued crate
    // and the preview projectile raise no EntityRemoved because they had not joined the world.
    EXPECT_EQ(states, std::vector<int32_t>{2});
    EXPECT_EQ(world->Registry.Size(), 0u);
    EXPECT_TRUE(world->PendingAdditions.empty());
    EXPECT_EQ(world->PreviewProjectile, nullptr);
}

TEST_F(EntitySimulatorTest, ThePreviewProjectileIsOneObjectOutsideTheWorld)
{
    Projectile* first = Entities().ResetPreviewProjectile("pistol_round", {10.0f, 20.0f}, {1.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    // Leaves a trace on the object, so that the second reset can be seen to clear its state and
    // not just to move it.
    first->Bounces = 3;
    Projectile* again = Entities().ResetPreviewProjectile("pistol_round", {30.0f, 40.0f}, {0.0f, 1.0f});
    // The same address comes back, so a pointer to the preview stays usable across a reset, but
    // what it holds is replaced.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Bounces, 0) << "started anew";
    EXPECT_EQ(again->Body.GetPosition(), fpVector2(30.0f, 40.0f));
    EXPECT_EQ(world->Registry.Size(), 0u);
}

TEST_F(EntitySimulatorTest, ASpawnedShotFliesAlongItsDirection)
{
    Projectile* shot = Entities().SpawnProjectile("pistol_round", {5.0f, 6.0f}, {0.0f, 1.0f}, true);
    ASSERT_NE(shot, nullptr);
    // The direction (0, 1) has no x part, so x must be exactly zero; for y only the sign is
    // checked, as the speed belongs to the definition.
    EXPECT_EQ(shot->Velocity.x, 0.0f);
    EXPECT_GT(shot->Velocity.y, 0.0f);
    EXPECT_EQ(world->Registry.Projectiles.Size(), 1u);
}

} // namespace
} // namespace vek
