/*
 * Splits a won mission's experience among the selected crew and adds it to their saved totals.
 * GrantCrewExperience walks the campaign's party, resolves the ids to names, and asks GetCrewGain
 * whether an actor of that name is in the battle's crew and what multiplier applies.
 */
#include "game/mission/crew/CrewExperience.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {

int32_t ExperienceShare(int32_t total, size_t selectedCrew)
{
    if (selectedCrew == 0)
        return 0;
    // Adding 0.5 before the cast rounds a positive share to the nearest whole number: 50 among 4
    // is 12.5 and becomes 13, 100 among 3 becomes 33.
    return static_cast<int32_t>(static_cast<float>(total) / static_cast<float>(selectedCrew) + 0.5f);
}

CrewGain GetCrewGain(const World& world, std::string_view crewName, int32_t share)
{
    // The gain starts as the plain share and keeps that value when no actor matches, so callers
    // must test present first.
    CrewGain result{false, share};
    for (const uint32_t id : world.CrewIds) {
        const Actor* actor = world.Registry.FindActor(id);
        if (!actor || !actor->ActorDef || actor->ActorDef->GetName().view() != crewName)
            continue;
        result.present = true;
        // Multipliers compound over actors of the same name: a share of 33 at 1.5 becomes 50, and
        // a second such actor makes it 75.
        result.gain =
            static_cast<int32_t>(static_cast<float>(result.gain) * actor->ActorDef->expMultiplier + 0.5f);
    }
    return result;
}

void GrantCrewExperience(World& world, int32_t share)
{
    Persistent& persistent = world.GetSession().GetPersistent();
    for (const uint32_t id : persistent.Items.Party) {
        const std::string& name = ItemCollection::GetName(persistent.Items.Crew, id);
        PersonaState* state = persistent.PersonaStates.Find(name);
        if (!state)
            continue;
        const CrewGain gain = GetCrewGain(world, name, share);
        if (!gain.present)
            continue;
        // A crew member with no entry in this category yet starts from 0.
        const auto stored = state->Experience.find(kUpgradesCategory);
        const int32_t before = stored != state->Experience.end() ? stored->second : 0;
        state->SetExperience(kUpgradesCategory, before + gain.gain);
    }
}

} // namespace vek
