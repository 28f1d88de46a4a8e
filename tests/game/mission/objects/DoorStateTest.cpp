/*
 * Checks what setting a door's open and locked state does to its flags, room links, collision,
 * sound and animation. Each case spawns its own door, puts it in the starting state, calls
 * SetDoorState once and compares the results. Flags, links, fixture and sound are checked right
 * after the call, but the animation state only after the machine has stepped. The door is removed
 * at the end so that the next case starts with its own.
 */
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/world/entities/Door.h"

#include "../../../support/BattleFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

class DoorStateTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }
};

// The door's open and unlocked flags, its machine's trigger, its sound and whether it blocks.
TEST_F(DoorStateTest, OpeningClosingAndLockingADoor)
{
    // The expected sound and links are spelled out per case, while the other expectations follow
    // from open, wasOpen and locked.
    struct Case
    {
        const char* name;
        bool wasOpen;
        bool open;
        bool locked;
        bool animate;
        const char* sound; // nullptr: none
        bool linksKept;
    };
    const std::vector<Case> cases = {
        {"opened with its animation", false, true, false, true, "door_open", false},
        {"opened at once", false, true, false, false, nullptr, false},
        {"closed and locked", true, false, true, true, "door_close", true},
        {"locked while closed", false, false, true, true, nullptr, true},
        {"unlocked while open", true, true, false, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Door& door = static_cast<Door&>(*Entities().SpawnGameObject("door", {}, true));
        // Setting the flag does not move the animation machine, so for an open start the trigger
        // is raised and stepped by hand. Otherwise the name kept in before would be that of a
        // closed door.
        door.Activation.Active = c.wasOpen;
        if (c.wasOpen) {
            door.RaiseAnimationTrigger("open");
            door.AnimationMachine->Step();
        }
        // One link is planted so that clearing it can be seen; a door that ends up closed has to
        // keep it.
        door.RoomLinks = {{1, 2}};
        const std::string before = door.GetAnimationStateName();
        // Drops earlier requests so that the count below belongs to SetDoorState alone.
        session->soundRequests.clear();
        simulator->GetInteractionSimulator().SetDoorState(door, c.open, c.locked, c.animate);
        EXPECT_EQ(door.Activation.Active, c.open);
        EXPECT_EQ(door.Activation.Enabled, !c.locked);
        EXPECT_EQ(door.RoomLinks.empty(), !c.linksKept) << "an open door has led where it leads";
        EXPECT_EQ(door.Body.MainFixture->IsSensor(), c.open) << "an open door lets bodies and shots through";
        // Stops here on a wrong count, since the next check reads the first request.
        ASSERT_EQ(session->soundRequests.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(session->soundRequests[0].cue, const_string_ref(c.sound));
        }
        // The machine takes its events when it steps.
        door.AnimationMachine->Step();
        // The state changes only when open differs from wasOpen. Opening at once still changes it,
        // though without a sound, while locking a closed door or unlocking an open one leaves it
        // as it was.
        EXPECT_EQ(door.GetAnimationStateName() != before, c.open != c.wasOpen)
            << door.GetAnimationStateName();
        Entities().RemoveEntity(door, true);
        Entities().FlushPendingRemovals();
    }
}

} // namespace
} // namespace vek
