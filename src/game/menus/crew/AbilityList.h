#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <vector>

namespace vek {

class ExperienceDefinition;
class PersonaDefinition;
struct PersonaState;

// One ability a crew member has reached: its perk, its level category and its level index, or -1 when its
// threshold is below 1 (the ability comes with the category and shows no level).
struct AbilityEntry
{
    const_string_ref perk;
    const_string_ref category;
    int32_t level = -1;
};

// The abilities the crew member has reached, category by category in the persona's order: the n-th level of
// a category is reached when the category's n + 1-th threshold (0 past the end) is at most the experience,
// and a category stops at its first level not reached. The experience is experienceOverride, or for -1 what
// the state stores for the category (0 without a state). Without a persona the list is empty; a category
// without thresholds lists nothing and is logged once per name.
std::vector<AbilityEntry> ListAbilities(const PersonaDefinition* persona, const PersonaState* state,
                                        int32_t experienceOverride,
                                        const DefinitionTable<ExperienceDefinition>& thresholds);

} // namespace vek
