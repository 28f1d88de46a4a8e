#pragma once

#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// The experience one persona has gathered in each of its level categories, and the levels it gives.
struct PersonaState
{
    // Never null in a stored state.
    const PersonaDefinition* Definition = nullptr;
    // Level category type -> experience; a category without an entry has 0.
    std::unordered_map<std::string, int32_t> Experience;
    // Where the thresholds of a category are looked up by its type.
    const DefinitionTable<ExperienceDefinition>* Thresholds = &ExperienceDefinition::GetTable();

    const std::vector<PersonaDefinition::LevelEntry>* FindCategoryLevels(std::string_view category) const;
    // None when the category is missing or n is not a valid index.
    const PersonaDefinition::LevelEntry* GetCategoryLevelEntry(std::string_view category, int32_t n) const;
    int32_t GetLevel(std::string_view category) const;
    // -1 below the first threshold; the entry count once no threshold is greater.
    int32_t GetLevelForExperience(std::string_view category, int32_t experience) const;
    // The experience that unlocks the category's last entry; 0 when it cannot be said.
    int32_t GetExperienceCap(std::string_view category) const;
    // Ignored for a category the persona does not have.
    void SetExperience(std::string_view category, int32_t value);
    void Reset() { Experience.clear(); }
    // The perks of every unlocked entry, category by category in definition order.
    void CollectLevelEntries(std::vector<const_string_ref>& perks) const;

    void Save(OutputArchive& out) const;
    // The persona is looked up in `personas`; an unknown one is "Invalid persona definition".
    void Load(InputArchive& in, const DefinitionTable<PersonaDefinition>& personas);
};

// One state per persona definition, by persona name; entries are never removed.
class PersonaStates
{
public:
    explicit PersonaStates(const DefinitionTable<PersonaDefinition>& personas = PersonaDefinition::GetTable(),
                           const DefinitionTable<ExperienceDefinition>& thresholds =
                               ExperienceDefinition::GetTable());

    // Adds a fresh state for every persona the map lacks, in table order.
    void EnsureAll();
    // Empties the experience of every state.
    void ResetAll();

    PersonaState* Find(std::string_view name);
    const PersonaState* Find(std::string_view name) const;
    size_t size() const { return m_states.size(); }

    void Save(OutputArchive& out) const;
    // On failure the map keeps what it held before.
    void Load(InputArchive& in);

private:
    const DefinitionTable<PersonaDefinition>* m_personas;
    const DefinitionTable<ExperienceDefinition>* m_thresholds;
    std::unordered_map<std::string, PersonaState> m_states;
};

} // namespace vek
