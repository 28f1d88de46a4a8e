/*
 * Turns uses, touches and direct commands on game objects into changes of their active and enabled
 * flags, and passes the wider effects to other simulators. Interact sorts a target by kind: the
 * map console goes to the session, loot and shops to their simulators, doors to SetDoorState. A
 * pickup comes back here, since the loot simulator disables the object through SetObjectEnabled.
 * Methods that take an id look the object up anew on each call, and an id that finds nothing
 * changes nothing.
 */
#include "game/mission/objects/InteractionSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/crew/ShopSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/LootSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"

#include <vector>

namespace vek {
namespace {

constexpr float kCueVolume = 1.0f;
constexpr float kCuePitch = 1.0f;
// The function mask bit of loot for touching.
constexpr int32_t kTouchLoot = 8;

// A pickup clears the enabled flag, so the same object does not pass here twice. The loot
// simulator tests the special type as well, so an object can pass here and still be left alone
// there.
bool IsLoot(const GameObject& object)
{
    return object.Definition && object.Definition->objectFunction == kObjectFunctionLoot &&
           object.Activation.Enabled && object.RemovalState == 0;
}

} // namespace

void InteractionSimulator::SetDoorState(Door& door, bool open, bool locked, bool animate)
{
    // Read before the flag is overwritten: locking or unlocking a door without moving it leaves
    // the two equal, so no trigger or sound follows, yet collision and tiles are still refreshed
    // below.
    const bool wasOpen = door.Activation.Active;
    door.Activation.Active = open;
    door.Activation.Enabled = !locked;
    if (open)
        door.RoomLinks.clear();
    if (open != wasOpen) {
        door.RaiseAnimationTrigger(open ? "activate" : "deactivate");
        if (animate)
            m_world.PlaySoundAtEntity(open ? door.Definition->activateSound
                                           : door.Definition->deactivateSound,
                                      door, kCueVolume, kCuePitch);
    }
    PhysicsSimulator& physics = m_owner.GetPhysicsSimulator();
    // Blocking follows the open flag alone; the lock has no part in it.
    physics.SetBlocking(door, !open);
    physics.ApplyEnabledCollision(door);
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    tiles.UpdateObjectTiles(door);
    tiles.SetTilesBlocked(door, nullptr);
}

// One shared bit is enough: a type of 12 meets a mask of 8 (12 & 8 = 8), a type of 4 does not (4 &
// 8 = 0). An unknown id, the entity itself and a removed or disabled target give false.
bool InteractionSimulator::CanInteract(uint32_t entityId, uint32_t targetId, int32_t functions, bool) const
{
    const GameObject* target = m_world.Registry.GameObjects.Find(targetId);
    return target && targetId != entityId && target->RemovalState == 0 && target->Activation.Enabled &&
           (target->Definition->interactionType & uint32_t(functions)) != 0;
}

// The first matching case wins and returns, so the plain "activate" reaches only targets no
// earlier case took. Loot that is disabled or being removed fails IsLoot and falls through to the
// later tests.
void InteractionSimulator::Interact(uint32_t, uint32_t targetId, int32_t)
{
    GameObject* target = m_world.Registry.GameObjects.Find(targetId);
    if (!target)
        return;
    if (target->Definition->objectFunction == kObjectFunctionConsoleMap) {
        // The map is the way to the next mission; not while one is fought or boarded, nor while a quest
        // keeps the crew aboard.
        if (const QuestDefinition* quest = m_owner.GetQuestSimulator().FindMapBlockingQuest()) {
            m_world.PlaySoundAtEntity(const_string_ref("interaction_fail"), *target, kCueVolume, kCuePitch);
            if (!quest->TutorialIndicator.empty())
                m_owner.GetTutorialSimulator().StartTutorialAtTarget(quest->TutorialIndicator.str(),
                                                                     target->Body.GetPosition());
            return;
        }
        GameSession& session = m_world.GetSession();
        // In combat or with a boarding pending the console stays silent; the fail cue belongs to a
        // blocking quest alone.
        if (session.GetGameState() != GameState::Combat && !m_world.BoardingPending)
            session.EnterSpaceMap();
        return;
    }
    if (IsLoot(*target)) {
        m_owner.GetLootSimulator().PickUp(*target);
        return;
    }
    if (target->Definition->specialType == kSpecialTypeShop) {
        m_owner.GetShopSimulator().Interact(*target);
        return;
    }
    if (target->Definition->specialType == kSpecialTypeDoor) {
        // The cast is unchecked, so the door special type may only be given to objects created as
        // Door.
        auto& door = static_cast<Door&>(*target);
        // The lock goes through two negations: an enabled door passes locked as false, which
        // SetDoorState stores as enabled again.
        SetDoorState(door, !door.Activation.Active, !door.Activation.Enabled, true);
        return;
    }
    target->RaiseAnimationTrigger("activate");
}

void InteractionSimulator::TouchObjects(Entity& actor, int32_t functions, bool)
{
    if ((functions & kTouchLoot) == 0)
        return;
    std::vector<GameObject*> touched;
    m_owner.GetPhysicsSimulator().FindInteractablesAtTile(actor.GetTilePosition(), touched);
    // IsLoot is asked at each object's turn, so one that an earlier pickup disabled is passed
    // over.
    for (GameObject* object : touched)
        if (object->Id != actor.Id && IsLoot(*object))
            m_owner.GetLootSimulator().PickUp(*object);
}

void InteractionSimulator::InteractWithForce(uint32_t, uint32_t objectId, int32_t, bool, bool)
{
    GameObject* object = m_world.Registry.GameObjects.Find(objectId);
    if (!object)
        return;
    object->RaiseAnimationTrigger("activate");
    object->Activation.Enabled = !object->Activation.Enabled;
    // Comes after the flip, because for some objects collision goes with the enabled flag.
    m_owner.GetPhysicsSimulator().ApplyEnabledCollision(*object);
}

void InteractionSimulator::ActivateObject(uint32_t objectId, bool activate)
{
    GameObject* object = m_world.Registry.FindGameObject(objectId);
    // Actors are searched only when no game object has the id.
    if (!object)
        object = m_world.Registry.FindActor(objectId);
    if (!object)
        return;
    // Unlike in SetDoorState, the trigger is raised even when the flag already has this value, and
    // collision and tiles are left as they are.
    object->RaiseAnimationTrigger(activate ? "activate" : "deactivate");
    object->Activation.Active = activate;
}

void InteractionSimulator::SetObjectEnabled(GameObject& object, bool enabled, bool)
{
    object.Activation.Enabled = enabled;
    m_owner.GetPhysicsSimulator().ApplyEnabledCollision(object);
}

} // namespace vek
