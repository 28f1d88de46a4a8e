/*
 * Rebuilds an actor's perks from its persona: it gathers the names of the reached levels, then the
 * names those perks make obsolete, and creates perk data for the rest. The old list is cleared
 * first, so a repeated call adds no duplicates, and an actor without a persona ends up with no
 * perks.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/mission/perks/PerkData.h"
#include "game/session/campaign/PersonaState.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

// Every perk name of the reached levels, category by category in the persona's order.
std::vector<const_string_ref> ReachedPerkNames(const PersonaState& persona)
{
    std::vector<const_string_ref> names;
    for (const PersonaDefinition::LevelCategory& category : persona.Definition->levelCategories) {
        const std::vector<PersonaDefinition::LevelEntry>* levels =
            persona.FindCategoryLevels(category.type.view());
        if (!levels)
            continue;
        // Keeps the level within the list: with three entries, level 5 gives 3 perks and level -1
        // gives none.
        const size_t reached =
            size_t(std::clamp<int32_t>(persona.GetLevel(category.type.view()), 0, int32_t(levels->size())));
        for (size_t i = 0; i < reached; ++i)
            names.push_back((*levels)[i].perk);
    }
    return names;
}

} // namespace

void ActorSimulator::RebuildActorPerks(Actor& actor)
{
    actor.Perks.clear();
    const PersonaState* persona = m_world.FindPersonaState(actor);
    if (!persona || !persona->Definition)
        return;
    const std::vector<const_string_ref> names = ReachedPerkNames(*persona);
    // Filled completely before any perk is created, because a later name can make an earlier one
    // obsolete. If B names A and both are reached, only B remains, whatever their order.
    std::vector<std::string_view> obsolete;
    for (const const_string_ref& name : names)
        if (const PerkDefinition* perk = PerkDefinition::GetTable().FindRecord(name))
            if (!perk->obsolete.empty())
                obsolete.push_back(perk->obsolete.view());
    for (const const_string_ref& name : names) {
        if (std::find(obsolete.begin(), obsolete.end(), name.view()) != obsolete.end())
            continue;
        // A name for which no perk data can be created is left out.
        if (std::shared_ptr<PerkData> perk = PerkData::Create(name.view()))
            actor.Perks.push_back(std::move(perk));
    }
}

} // namespace vek
