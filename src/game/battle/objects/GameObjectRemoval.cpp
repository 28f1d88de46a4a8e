// A game object's death and removal: body parts, the tiles it frees, what it leaves behind, the defeat.
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"

#include <string_view>

namespace vek {
namespace {

// A player actor's death saves as soon as the round ends.
constexpr int32_t kDeathSaveLevel = 3;
constexpr float kDefeatSeconds = 2.0f;

// Popup covers count as well, so the actors near one are refreshed when it is removed, just as
// with the fixed kinds.
bool IsCover(int32_t specialType)
{
    return specialType == kSpecialTypeCover || specialType == kSpecialTypeCoverSingle ||
           specialType == kSpecialTypeCoverPopup;
}

} // namespace

// Expects the hit's damage to be taken off already. The save request and the body parts come
// before the removal, since both steps still read the object. A caller that gets true should treat
// the object as gone and apply nothing more to it.
bool GameObjectSimulator::HandleDepletedObject(GameObject& object, int32_t damage, bool splash,
                                               const HitSource& source)
{
    if (object.HitPoints >= 1)
        return false;
    if (object.IsActor() && object.Faction.view() == std::string_view(m_world.PlayerFaction)) {
        m_trace.Note("TurnSimulator::RequestSave 3");
        m_owner.GetTurnSimulator().RequestSave(kDeathSaveLevel);
    }
    if (object.Definition->createDebrisOnDeath) {
        m_trace.Note("RigidCharacterSimulator::SpawnBodyParts");
        m_owner.GetRigidCharacterSimulator().SpawnBodyParts(object, damage, splash, source);
    }
    m_trace.Note("EntitySimulator::RemoveEntity");
    m_owner.GetEntitySimulator().RemoveEntity(object, false);
    return true;
}

// Works in two parts: freeing the tiles and dropping the paths happens for a silent removal too,
// while triggers, camera, spawns, effects, defeat, quests, doors and cover follow only when the
// removal is not silent.
void GameObjectSimulator::OnObjectDestroyed(GameObject& object, bool silent)
{
    // The null second argument leaves the object's tiles with no blocker. This must come before
    // the paths are invalidated, or a path could be rebuilt against the old blocking.
    m_owner.GetTileMapSimulator().SetTilesBlocked(object, nullptr);
    m_owner.GetActorSimulator().GetMovementSimulator().InvalidatePaths();
    if (silent)
        return;
    m_trace.Note("GameObjectSimulator::OnObjectDestroyed");
    const GameObjectDefinition& definition = *object.Definition;
    if (!definition.onDeathTriggers.empty()) {
        EscalationSimulator& escalation = m_owner.GetEscalationSimulator();
        escalation.RunEventActions(definition.onDeathTriggers);
        // Runs the escalation at once with a default frame, so the death's events need not wait
        // for its next regular update.
        escalation.Update(UpdateInfo{});
    }
    // The camera and the spawn have separate suppress flags; the death effect below obeys neither
    // of them.
    if (!object.SuppressDestructionCamera)
        m_owner.GetCameraSimulator().OnObjectDestroyed(object);
    EntitySimulator& entities = m_owner.GetEntitySimulator();
    if (!definition.spawnOnDestruction.empty() && !object.SuppressDestructionSpawn)
        entities.SpawnProjectile(definition.spawnOnDestruction.view(), object.Body.GetBoxCentre(),
                                 definition.spawnOnDestructionDir, false);
    if (!definition.deathEffect.empty())
        entities.SpawnEffect(definition.deathEffect.view(), object.Body.GetBoxCentre(), 0.0f, false);

    GameSession& session = m_world.GetSession();
    // Checked on every removal that is not silent, not just an actor's. The fade state test keeps
    // a later destruction from restarting a defeat that is already fading, or from overriding
    // another fade.
    if (!m_owner.GetCrewSimulator().IsAnyCrewAlive() &&
        session.colourFadeState == GameSession::kColourFadeNone) {
        session.colourFadeState = GameSession::kColourFadeDefeat;
        session.colourFadeRemaining = kDefeatSeconds;
        session.colourFadeDuration = kDefeatSeconds;
    }
    m_owner.GetQuestSimulator().OnEntityRemoved(object.Id);

    // The cast relies on the definition: an object whose special type is door must really be a
    // Door. The door is left open and unlocked, the reverse of the close and lock effect, which
    // passes false and true here.
    if (definition.specialType == kSpecialTypeDoor)
        m_owner.GetInteractionSimulator().SetDoorState(static_cast<Door&>(object), true, false, true);
    else if (IsCover(definition.specialType))
        MarkCoverAround(object);
}

void GameObjectSimulator::MarkCoverAround(const GameObject& cover)
{
    // A removed cover changes the cover of whoever stands within a tile of it.
    m_nearby.clear();
    // The list is scratch space shared with UpdateCoverPopup, so its pointers are good only until
    // the next query.
    m_owner.GetPhysicsSimulator().CollectActorsInRect(AroundBox(cover), m_nearby);
    for (Entity* entity : m_nearby)
        if (entity && entity->IsActor())
            static_cast<Actor*>(entity)->RefreshAnimation = true;
}

} // namespace vek
