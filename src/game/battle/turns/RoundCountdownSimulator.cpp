/*
 * Counts rounds for the traps listed on each ship and fires those whose count is full. A trap with
 * no player actor near shoots at once; otherwise a sequence is queued, and Update fires the trap
 * when that sequence is at the head and its time has come.
 */
#include "game/battle/turns/RoundCountdownSimulator.h"

#include "game/battle/Simulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTriggerTrap.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileMap.h"

namespace vek {
void RoundCountdownSimulator::OnRound()
{
    m_world.Registry.TileMaps.ForEach([this](TileMap& map) {
        // Firing may spawn, so the list is walked by value.
        const std::vector<uint32_t> trapIds = map.values;
        for (const uint32_t id : trapIds) {
            GameObject* trap = m_world.Registry.GameObjects.Find(id);
            // A trap passed over here keeps its count for a later round.
            if (trap && trap->RemovalState == 0 && !m_world.IsEntityTileClear(*trap, false))
                CountTrapRound(*trap);
        }
    });
}

// With a delay of 3 the first two rounds only count, and the third resets the counter and fires. A
// delay of 1 or less fires on every counted round.
void RoundCountdownSimulator::CountTrapRound(GameObject& trap)
{
    ++trap.TrapCounter;
    if (trap.TrapCounter < trap.Definition->trapUpdateRoundDelay)
        return;
    trap.TrapCounter = 0;
    if (IsPlayerNear(trap))
        m_owner.GetSequenceSimulator().QueueTriggerTrap(trap);
    else
        FireTrap(trap);
}

bool RoundCountdownSimulator::IsPlayerNear(const GameObject& trap) const
{
    const float range = trap.Definition->trapFocusRange;
    if (!(range > 0.0f))
        return false;
    const fpVector2 centre = trap.Body.GetBoxCentre();
    bool near = false;
    m_world.Registry.Actors.ForEach([&](const Actor& actor) {
        if (near || actor.RemovalState != 0 || actor.Faction.view() != m_world.PlayerFaction)
            return;
        const fpVector2 offset = actor.Body.GetBoxCentre() - centre;
        // Compares squares to avoid a root; at range 5 an offset of (3, 4) gives 25 and still
        // counts as near.
        near = offset.x * offset.x + offset.y * offset.y <= range * range;
    });
    return near;
}

void RoundCountdownSimulator::FireTrap(const GameObject& trap)
{
    m_owner.GetEntitySimulator().SpawnProjectile(trap.Definition->trapProjectile.view(),
                                                 trap.Body.GetPosition(), fpVector2(0.0f, 1.0f), true);
}

void RoundCountdownSimulator::Update(const UpdateInfo&)
{
    // A step of that name made without the kind's fields is left alone.
    auto* head = dynamic_cast<SequenceTriggerTrap*>(m_world.FirstUnfinishedSequence());
    if (!head)
        return;
    SequenceTriggerTrap& trigger = *head;
    const Constants& constants = Constants::GetDefault();
    if (!trigger.Fired && (trigger.Elapsed > constants.trapCameraTriggerTime || trigger.Skip)) {
        // Set before the lookup, so a trap that has vanished is not tried again each frame.
        trigger.Fired = true;
        const GameObject* trap = m_world.Registry.GameObjects.Find(trigger.EntityId);
        if (trap && trap->RemovalState == 0)
            FireTrap(*trap);
    }
    // Tested after the shot, so a skipped sequence still fires and ends in the same update.
    if (trigger.Elapsed >= constants.trapCameraTriggerTime + constants.trapCameraLingerTime || trigger.Skip)
        trigger.Done = true;
}

} // namespace vek
