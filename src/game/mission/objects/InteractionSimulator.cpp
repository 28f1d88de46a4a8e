#include "game/mission/objects/InteractionSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/crew/ShopSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"

namespace vek {
namespace {

constexpr float kDoorSoundVolume = 1.0f;
constexpr float kDoorSoundPitch = 1.0f;

} // namespace

void InteractionSimulator::SetDoorState(Door& door, bool open, bool locked, bool animate)
{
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
                                      door, kDoorSoundVolume, kDoorSoundPitch);
    }
    m_owner.GetPhysicsSimulator().SetBlocking(door, !open);
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    tiles.UpdateObjectTiles(door);
    tiles.SetTilesBlocked(door, nullptr);
}

bool InteractionSimulator::CanInteract(uint32_t entityId, uint32_t targetId, int32_t functions, bool) const
{
    const GameObject* target = m_world.Registry.GameObjects.Find(targetId);
    return target && targetId != entityId && target->RemovalState == 0 && target->Activation.Enabled &&
           (target->Definition->interactionType & uint32_t(functions)) != 0;
}

void InteractionSimulator::Interact(uint32_t, uint32_t targetId, int32_t)
{
    GameObject* target = m_world.Registry.GameObjects.Find(targetId);
    if (!target)
        return;
    if (target->Definition->objectFunction == kObjectFunctionConsoleMap) {
        // The map is the way to the next mission; not while one is fought or boarded.
        GameSession& session = m_world.GetSession();
        if (session.GetGameState() != GameState::Combat && !m_world.BoardingPending)
            session.EnterSpaceMap();
        return;
    }
    if (target->Definition->specialType == kSpecialTypeShop) {
        m_owner.GetShopSimulator().Interact(*target);
        return;
    }
    if (target->Definition->specialType == kSpecialTypeDoor) {
        auto& door = static_cast<Door&>(*target);
        SetDoorState(door, !door.Activation.Active, !door.Activation.Enabled, true);
        return;
    }
    target->RaiseAnimationTrigger("activate");
}

void InteractionSimulator::InteractWithForce(uint32_t, uint32_t objectId, int32_t, bool, bool)
{
    GameObject* object = m_world.Registry.GameObjects.Find(objectId);
    if (!object)
        return;
    object->RaiseAnimationTrigger("activate");
    object->Activation.Enabled = !object->Activation.Enabled;
}

void InteractionSimulator::ActivateObject(uint32_t objectId, bool activate)
{
    GameObject* object = m_world.Registry.FindGameObject(objectId);
    if (!object)
        object = m_world.Registry.FindActor(objectId);
    if (!object)
        return;
    object->RaiseAnimationTrigger(activate ? "activate" : "deactivate");
    object->Activation.Active = activate;
}

void InteractionSimulator::SetObjectEnabled(GameObject& object, bool enabled, bool)
{
    object.Activation.Enabled = enabled;
}

} // namespace vek
