/*
 * Moves a mission from the start of its evacuation to its end, one phase at a time. QuestSimulator
 * starts it when an evacuate objective becomes active; the point is chosen once, and its ship's id
 * goes into the world's EvacTileMapId, which the boarding check and the departure both read. The
 * update then waits for the party, for the departure step and, one update after the save request,
 * hands over to the quests or the end game. The phase moves only forward, so one simulator runs
 * one evacuation.
 */
#include "game/mission/flow/EvacSimulator.h"

#include "engine/foundation/math/Random.h"
#include "game/battle/Simulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/ships/ZoneSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace vek {
namespace {

constexpr const char* kPriorityProperty = "EvacPrio";

float Distance(fpVector2 a, fpVector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// Scores the candidates, scales the scores to 0..1 over the group and takes the one nearest to
// `amount`, so 0 asks for the lowest score and 1 for the highest. With scores 10, 20 and 30 and an
// amount of 0.4 the scaled values are 0, 0.5 and 1, the gaps 0.4, 0.1 and 0.6, and the second
// candidate wins.
const GameObject* EvacSimulator::PickPoint(const std::vector<const GameObject*>& group,
                                           const std::vector<const GameObject*>& crew, fpVector2 exit,
                                           int32_t mode, float amount)
{
    // Both the random index and the dereferenced minimum and maximum below need at least one
    // candidate.
    if (group.empty())
        return nullptr;
    if (mode == kPointRandom)
        return group[size_t(Random::GetGlobal().NextInt(int(group.size())))];
    std::vector<float> scores;
    for (const GameObject* candidate : group) {
        const fpVector2 at = candidate->Body.GetPosition();
        float score = 0.0f;
        if (mode == kPointDeepest) {
            score = Distance(at, exit);
        } else {
            for (const GameObject* member : crew)
                score += Distance(at, member->Body.GetPosition());
        }
        scores.push_back(score);
    }
    const auto [low, high] = std::minmax_element(scores.begin(), scores.end());
    const float range = *high - *low;
    size_t best = 0;
    float bestGap = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < scores.size(); ++i) {
        // Equal scores leave no range to divide by; all scale to 0 and the strict comparison below
        // keeps the first.
        const float scaled = range > 0.0f ? (scores[i] - *low) / range : 0.0f;
        const float gap = std::fabs(scaled - amount);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    return group[best];
}

void EvacSimulator::StartEvacuation()
{
    // A refresh of the quest states or a second evacuate objective may call this again; the point
    // must not be chosen twice.
    if (m_phase != Phase::kIdle)
        return;
    ChoosePoint();
    m_phase = Phase::kWaiting;
    m_owner.GetSequenceSimulator().QueueWait(0, "evacIntro", 0.0f);
}

void EvacSimulator::ChoosePoint()
{
    m_pointId = 0;
    std::map<int32_t, std::vector<const GameObject*>> groups;
    m_world.Registry.GameObjects.ForEach([&](GameObject& object) {
        if (object.RemovalState == 0 && !object.IsActor() && object.Properties.Find(kPriorityProperty))
            groups[object.Properties.GetInt(kPriorityProperty, 0)].push_back(&object);
    });
    std::vector<const GameObject*> crew;
    for (const uint32_t id : m_world.Party)
        if (const Actor* actor = m_world.Registry.FindActor(id))
            crew.push_back(actor);
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    fpVector2 exit;
    if (const TileMap* home = m_world.FindTileMapById(m_world.PlayerShipId))
        exit = home->playerStart;
    // The map walks its keys in rising order and no group in it is empty, so the lowest number
    // supplies the point: with priorities 2, 1 and 1 the two objects at 1 compete.
    for (const auto& [priority, group] : groups) {
        if (const GameObject* point =
                PickPoint(group, crew, exit, encounter ? encounter->evacMode : kPointFarthest,
                          encounter ? encounter->evacAmount : 0.0f)) {
            m_pointId = point->Id;
            break;
        }
    }
    GameObject* point = m_world.Registry.FindGameObject(m_pointId);
    m_world.EvacTileMapId = point ? m_world.GetTileMapIdAtEntity(*point) : m_world.PlayerShipId;
    if (!point)
        return;
    m_owner.GetInteractionSimulator().ActivateObject(point->Id, true);
    m_owner.GetZoneSimulator().ActivateZone(*point, ZoneType::Type0, "");
}

// Missing, removed and dead members are passed over, one living member elsewhere fails the check,
// and a party with nobody left alive never counts as inside.
bool EvacSimulator::IsPartyInside() const
{
    bool anyone = false;
    for (const uint32_t id : m_world.Party) {
        const Actor* actor = m_world.Registry.FindActor(id);
        if (!actor || actor->RemovalState != 0 || actor->HitPoints <= 0)
            continue;
        if (m_world.GetTileMapIdAtEntity(*actor) != m_world.EvacTileMapId)
            return false;
        anyone = true;
    }
    return anyone;
}

void EvacSimulator::Update(const UpdateInfo&)
{
    if (m_phase == Phase::kWaiting) {
        const bool combat = m_world.GetSession().GetGameState() == GameState::Combat;
        // In combat the party counts once the player's turn has ended.
        const bool check = !combat || std::exchange(m_world.EvacTurnEnded, false);
        // In combat a failed check has used up the flag, so the next attempt waits until it is set
        // again.
        if (check && IsPartyInside())
            Leave();
    } else if (m_phase == Phase::kLeaving && m_evacStep && m_evacStep->Done) {
        m_phase = Phase::kSaved;
        m_evacStep.reset();
        SaveRequestedEvent.Emit(kSaveNow);
    } else if (m_phase == Phase::kSaved) {
        Finish();
    }
}

void EvacSimulator::Leave()
{
    m_phase = Phase::kLeaving;
    m_owner.GetSequenceSimulator().QueueWait(0, "evac", kEvacSeconds);
    // Read straight after queueing, while the new step is still the last in the list; Update waits
    // for its Done.
    m_evacStep = m_world.Sequences.back();
    // The party's ship stays where the camera is; the ships it leaves behind fly off.
    std::vector<TileMap*> behind;
    // Collected first and undocked after the walk, so UndockShip does not run inside the
    // registry's iteration.
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.dockingState == DockingState::Docked && map.Id != m_world.PlayerShipId &&
            map.Id != m_world.EvacTileMapId)
            behind.push_back(&map);
    });
    for (TileMap* map : behind)
        m_owner.GetTileMapSimulator().UndockShip(*map);
}

void EvacSimulator::Finish()
{
    m_phase = Phase::kDone;
    if (m_world.GetSession().endGamePending)
        m_owner.GetSequenceSimulator().QueueEndGame();
    else
        m_owner.GetQuestSimulator().OnEvacuated();
}

} // namespace vek
