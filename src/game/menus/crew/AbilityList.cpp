/*
 * Works out which abilities a crew member's experience has reached by comparing it with the
 * thresholds of each level category. ListAbilities keeps no state of its own; only the log helper
 * remembers which categories it has reported.
 */
#include "game/menus/crew/AbilityList.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/session/campaign/PersonaState.h"

#include <set>
#include <string>

namespace vek {
namespace {

// A crew member without state or without an entry for the category counts as having no experience,
// and the lookup adds no entry.
int32_t StoredExperience(const PersonaState* state, const_string_ref category)
{
    if (state == nullptr)
        return 0;
    const auto found = state->Experience.find(category.str());
    return found == state->Experience.end() ? 0 : found->second;
}

void LogMissingThresholdsOnce(const_string_ref category)
{
    // Lives as long as the process, so listing the abilities again does not repeat the warning.
    static std::set<std::string> logged;
    if (logged.insert(category.str()).second)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Level category '" + category.str() +
                            "' has no experience definition; it lists no ability");
}

} // namespace

std::vector<AbilityEntry> ListAbilities(const PersonaDefinition* persona, const PersonaState* state,
                                        int32_t experienceOverride,
                                        const DefinitionTable<ExperienceDefinition>& thresholds)
{
    std::vector<AbilityEntry> abilities;
    if (persona == nullptr)
        return abilities;
    for (const PersonaDefinition::LevelCategory& category : persona->levelCategories) {
        const std::shared_ptr<ExperienceDefinition> experience = thresholds.Find(category.type);
        if (!experience) {
            LogMissingThresholdsOnce(category.type);
            continue;
        }
        const std::vector<int32_t>& amounts = experience->GetAmounts();
        // Only -1 selects the stored value: an override of 0 is a real amount, and an override
        // applies to every category alike.
        const int32_t reached =
            experienceOverride == -1 ? StoredExperience(state, category.type) : experienceOverride;
        for (size_t j = 0; j < category.levels.size(); ++j) {
            // With amounts {0, 100, 300} and 150 reached, level 0 needs 100 and is listed, while
            // level 1 needs 300 and ends the category. A level past the end of the amounts needs 0
            // and is listed with level -1, provided no earlier level ended the category.
            const int32_t requirement = j + 1 < amounts.size() ? amounts[j + 1] : 0;
            if (requirement > reached)
                break;
            abilities.push_back(
                {category.levels[j].perk, category.type, requirement < 1 ? -1 : static_cast<int32_t>(j)});
        }
    }
    return abilities;
}

} // namespace vek
