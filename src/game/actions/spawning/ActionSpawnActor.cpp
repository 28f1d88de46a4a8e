/*
 * Brings a new actor into the world in three phases, one step per update: wait for SpawnWait,
 * spawn, then watch the newcomer until it stops moving. UpdatePerform sets Proceed to true first
 * and each phase lowers it to ask for another update; if it is still true at the end, Reset
 * prepares the action for its next run. SpawnedId links the spawning phase to the watching one.
 * The air offset is parsed once in the constructor, and a bad one keeps CanPerform false.
 */
#include "game/actions/spawning/ActionSpawnActor.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <charconv>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek {
namespace {

// An optional sign, then decimal digits and nothing else, within 32 bits.
bool ReadInteger(std::string_view text, int32_t& value)
{
    // from_chars accepts a minus but no plus, so one leading plus is dropped here: "+12" reads as
    // 12, while "++12" fails the next check.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing must also use up the whole text: "12a" stops early and is refused, and a number
    // beyond 32 bits sets the error.
    return error == std::errc() && stop == end;
}

// A definition's bad value is reported the first time an action of it is made.
void ReportBadAirMovement(const ActionDefinition& definition, const std::string& value)
{
    static std::mutex guard;
    static std::unordered_set<std::string> reported;
    const std::lock_guard<std::mutex> lock(guard);
    if (!reported.insert(definition.GetName().str()).second)
        return;
    LogHandler::Log(LogChannel::kDefinitions, LogHandler::kError,
                    "Action '" + definition.GetName().str() + "': \"SpawnWithAirMovement\" '" + value +
                        "' is not two integers; the action is never available");
}

} // namespace

// Empty parts are dropped, so "3,,4" gives (3, 4), and parts after the second are ignored. A
// single part gives an offset of (0, 0) without being read as a number. Two zeros leave the offset
// unset, which sends Spawn to its other ways of placing the actor.
AirSpawnOffset AirSpawnOffset::Parse(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        if (!part.empty())
            parts.push_back(part);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    AirSpawnOffset result;
    if (parts.size() == 1) {
        result.offset = iVector2(0, 0);
    } else if (parts.size() >= 2) {
        iVector2 offset;
        result.valid = ReadInteger(parts[0], offset.x) && ReadInteger(parts[1], offset.y);
        if (result.valid && (offset.x != 0 || offset.y != 0))
            result.offset = offset;
    }
    return result;
}

ActionSpawnActor::ActionSpawnActor(std::shared_ptr<const ActionDefinition> definition)
    : Action(std::move(definition))
{
    const std::string air = Definition->properties.GetString("SpawnWithAirMovement", "");
    m_air = AirSpawnOffset::Parse(air);
    if (!m_air.valid)
        ReportBadAirMovement(*Definition, air);
    WaitTimer = Definition->properties.GetFloat("SpawnWait", 0.0f);
}

bool ActionSpawnActor::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    const std::string spawn = Definition->properties.GetString("Spawn", "");
    return m_air.valid && !spawn.empty() &&
           context.TheWorld->Spawns.GetRemaining(spawn, context.TheActor->Id) >= 1;
}

void ActionSpawnActor::UpdatePerform(float dt, ActionContext& context)
{
    context.Proceed = true;
    switch (Phase) {
    case kWaiting:
        Wait(dt, context);
        break;
    case kSpawning:
        Spawn(context);
        Phase = kWatching;
        break;
    case kWatching:
        Watch(context);
        break;
    default:
        break;
    }
    if (context.Proceed)
        Reset();
}

void ActionSpawnActor::Reset()
{
    SpawnedId = 0;
    Phase = kWaiting;
    WaitTimer = Definition->properties.GetFloat("SpawnWait", 0.0f);
}

// Proceed is lowered even when the time is up, so the spawn comes one update later. With SpawnWait
// 1.0 and dt 0.25 the fourth update ends the wait and the fifth spawns; with 0 the second update
// spawns.
void ActionSpawnActor::Wait(float dt, ActionContext& context)
{
    WaitTimer -= dt;
    context.Proceed = false;
    if (WaitTimer > 0.0f)
        return;
    SpawnedId = 0;
    WaitTimer = Definition->properties.GetFloat("SpawnWait", 0.0f);
    Phase = kSpawning;
}

// On false the position is left as it was, which lets Spawn ignore the result and keep the actor's
// own position.
bool ActionSpawnActor::FindBonePosition(const ActionContext& context, fpVector2& position) const
{
    const std::string bone = Definition->properties.GetString("SpawnFromBone", "");
    AffineTransform transform;
    if (bone.empty() || !context.TheWorld.Characters ||
        !context.TheWorld.Characters->GetBoneTransform(context.TheActor.Id, bone, transform, -1))
        return false;
    position = transform.Apply({0.0f, 0.0f});
    return true;
}

void ActionSpawnActor::Spawn(ActionContext& context)
{
    const PropertyMap& properties = Definition->properties;
    const std::string name = properties.GetString("Spawn", "");
    if (name.empty() || !m_air.valid)
        return;
    Actor& actor = context.TheActor;
    // A bone the character lacks, or no character at all, spawns at the actor.
    fpVector2 position = actor.Body.GetPosition();
    FindBonePosition(context, position);

    GameObjectSimulator& objects = context.Owner.GetGameObjectSimulator();
    const bool canAttack = properties.GetBool("SpawnCanAttack", true);
    const float groundWalk = properties.GetFloat("SpawnWithGroundMovement", 0.0f);
    Actor* spawned = nullptr;
    // This tests whether an offset is present, not whether it is non-zero, so (0, 0) also spawns
    // by tile. An offset wins over SpawnWithGroundMovement.
    if (m_air.offset)
        spawned = objects.SpawnActorAtTile(name, position, *m_air.offset, canAttack);
    else if (groundWalk > 0.0f)
        spawned = objects.SpawnActorNearby(name, position, canAttack, groundWalk);
    else
        spawned = objects.SpawnEnemyActor(name, position, canAttack);
    // Proceed is still true here, so a failed spawn ends the action in this same update.
    if (!spawned)
        return;

    context.TheWorld.Spawns.AddActor(*spawned, actor.Id);
    SpawnedId = spawned->Id;
    const std::string modifier = properties.GetString("SpawnModifier", "");
    // Lowering Proceed gives Watch a turn even when the newcomer stands still; without it the
    // modifier would never be removed.
    if (!modifier.empty()) {
        context.Owner.GetActorSimulator().GetModifierSimulator().AddModifier(*spawned, modifier);
        context.Proceed = false;
    }
    const std::string effect = properties.GetString("SpawnEffect", "");
    if (!effect.empty())
        context.Owner.GetEntitySimulator().SpawnEffect(effect, position, 0.0f, true);
    if (spawned->IsMoving())
        context.Proceed = false;
}

void ActionSpawnActor::Watch(ActionContext& context)
{
    // Looked up by id in each update instead of keeping a pointer, since the actor may be gone by
    // now. If it is, there is nothing to wait for and the action ends.
    Actor* spawned = context.TheWorld.Registry.FindActor(SpawnedId);
    if (spawned && spawned->IsMoving()) {
        context.Proceed = false;
        return;
    }
    const std::string modifier = Definition->properties.GetString("SpawnModifier", "");
    if (spawned && !modifier.empty())
        context.Owner.GetActorSimulator().GetModifierSimulator().RemoveModifier(*spawned, modifier);
    Phase = kWaiting;
}

} // namespace vek
