/*
 * Turns the experience a persona has gathered into levels and perks, and saves it. A PersonaState
 * combines two sources by category name: the persona's definition gives the level entries, the
 * threshold table the experience each level takes. Levels are never stored but worked out from the
 * experience on each request, so changed definitions take effect on existing saves. PersonaStates
 * owns the states by persona name and fills in missing ones when built and after loading.
 */
#include "game/session/campaign/PersonaState.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <algorithm>
#include <utility>

namespace vek {

namespace {

// The pointer leads into the definition, not a copy, so it holds only while the table keeps that
// definition.
const std::vector<int32_t>* FindThresholds(const DefinitionTable<ExperienceDefinition>& table,
                                           std::string_view category)
{
    const std::shared_ptr<ExperienceDefinition> definition = table.Find(category);
    return definition ? &definition->GetAmounts() : nullptr;
}

// Hash maps are saved in key order, so equal states give equal saves.
template <class Map> std::vector<std::pair<std::string_view, const typename Map::mapped_type*>> SortedByKey(const Map& map)
{
    // The entries view the map's own keys and values, so the map must not change while they are in
    // use. Keys are unique, so the sort never has to compare the value pointers.
    std::vector<std::pair<std::string_view, const typename Map::mapped_type*>> entries;
    entries.reserve(map.size());
    for (const auto& [key, value] : map)
        entries.emplace_back(key, &value);
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

const std::vector<PersonaDefinition::LevelEntry>* PersonaState::FindCategoryLevels(std::string_view category) const
{
    const PersonaDefinition::LevelCategory* found = Definition->FindLevelCategory(category);
    return found ? &found->levels : nullptr;
}

const PersonaDefinition::LevelEntry* PersonaState::GetCategoryLevelEntry(std::string_view category, int32_t n) const
{
    const auto* levels = FindCategoryLevels(category);
    if (!levels || n < 0 || size_t(n) >= levels->size())
        return nullptr;
    return &(*levels)[size_t(n)];
}

int32_t PersonaState::GetLevel(std::string_view category) const
{
    // A missing entry counts as 0 experience, which is not always level 0: with a first threshold
    // above 0 the level is -1.
    const auto found = Experience.find(std::string(category));
    return GetLevelForExperience(category, found == Experience.end() ? 0 : found->second);
}

int32_t PersonaState::GetLevelForExperience(std::string_view category, int32_t experience) const
{
    const auto* levels = FindCategoryLevels(category);
    if (!levels)
        return 0;
    const int32_t entryCount = int32_t(levels->size());
    // A category whose type names no thresholds counts as fully levelled, like an empty list.
    const std::vector<int32_t>* thresholds = FindThresholds(*Thresholds, category);
    if (!thresholds)
        return entryCount;
    // The first threshold above the experience, at index i, gives level i - 1, so the list must
    // ascend. With {0, 100, 300} and two entries, 50 gives level 0, 150 gives level 1, and 300
    // passes every threshold and gives the entry count, 2. A list much longer than the entries can
    // give a level above their count.
    for (size_t i = 0; i < thresholds->size(); ++i)
        if ((*thresholds)[i] > experience)
            return int32_t(i) - 1;
    return entryCount;
}

int32_t PersonaState::GetExperienceCap(std::string_view category) const
{
    const auto* levels = FindCategoryLevels(category);
    const std::vector<int32_t>* thresholds = FindThresholds(*Thresholds, category);
    if (!levels || levels->empty() || !thresholds || thresholds->empty())
        return 0;
    // Level n needs threshold n, so the last of two entries in {0, 100, 300, 600} unlocks at index
    // 2, 300. When the list is too short for that index, its last threshold is the cap.
    return levels->size() < thresholds->size() ? (*thresholds)[levels->size()] : thresholds->back();
}

// Stores the value as given; limiting it to GetExperienceCap is left to the caller.
void PersonaState::SetExperience(std::string_view category, int32_t value)
{
    if (FindCategoryLevels(category))
        Experience[std::string(category)] = value;
}

void PersonaState::CollectLevelEntries(std::vector<const_string_ref>& perks) const
{
    for (const PersonaDefinition::LevelCategory& category : Definition->levelCategories) {
        // Level n unlocks entries 0 to n - 1, so 0 and -1 both add nothing. The level may exceed
        // the number of entries, which is why each entry is checked for null below.
        const int32_t level = GetLevel(category.type.view());
        for (int32_t i = 0; i < level; ++i)
            if (const PersonaDefinition::LevelEntry* entry = GetCategoryLevelEntry(category.type.view(), i))
                perks.push_back(entry->perk);
    }
}

void PersonaState::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteMap(
        SortedByKey(Experience), [](OutputArchive& o, std::string_view type) { o.WriteString(type); },
        [](OutputArchive& o, const int32_t* experience) { o.WriteRaw(*experience); });
    out.WriteString(Definition->GetName().view());
}

void PersonaState::Load(InputArchive& in, const DefinitionTable<PersonaDefinition>& personas)
{
    in.ReadVersion(0);
    // Filled aside, so a failed read or an unknown persona leaves this state unchanged.
    std::unordered_map<std::string, int32_t> experience;
    in.ReadMap(
        experience, [](InputArchive& i) { return i.ReadString(); }, [](InputArchive& i) { return i.ReadInt32(); });
    const std::shared_ptr<PersonaDefinition> definition = personas.Find(in.ReadString());
    InputArchive::Check(definition != nullptr, "Invalid persona definition");
    // A plain pointer without ownership: the persona table must keep the definition for as long as
    // the state is used.
    Definition = definition.get();
    Experience = std::move(experience);
}

PersonaStates::PersonaStates(const DefinitionTable<PersonaDefinition>& personas,
                             const DefinitionTable<ExperienceDefinition>& thresholds)
    : m_personas(&personas), m_thresholds(&thresholds)
{
    EnsureAll();
}

void PersonaStates::EnsureAll()
{
    for (size_t i = 0; i < m_personas->GetCount(); ++i) {
        const std::shared_ptr<PersonaDefinition> persona = m_personas->GetAt(i);
        PersonaState fresh;
        fresh.Definition = persona.get();
        fresh.Thresholds = m_thresholds;
        // Leaves an existing state and its experience alone, so calling this again is harmless.
        m_states.try_emplace(persona->GetName().str(), std::move(fresh));
    }
}

// Clears in place: the states keep their definitions, and pointers from Find stay valid.
void PersonaStates::ResetAll()
{
    for (auto& [name, state] : m_states)
        state.Reset();
}

// The pointer survives later additions to the map but not Load, which replaces every state.
PersonaState* PersonaStates::Find(std::string_view name)
{
    const auto found = m_states.find(std::string(name));
    return found == m_states.end() ? nullptr : &found->second;
}

const PersonaState* PersonaStates::Find(std::string_view name) const
{
    return const_cast<PersonaStates*>(this)->Find(name);
}

void PersonaStates::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteMap(
        SortedByKey(m_states), [](OutputArchive& o, std::string_view name) { o.WriteString(name); },
        [](OutputArchive& o, const PersonaState* state) { state->Save(o); });
}

void PersonaStates::Load(InputArchive& in)
{
    in.ReadVersion(0);
    std::unordered_map<std::string, PersonaState> states;
    in.ReadMap(
        states, [](InputArchive& i) { return i.ReadString(); },
        [this](InputArchive& i) {
            PersonaState state;
            // Thresholds are not part of the save, so the state gets this object's table here;
            // otherwise it would use the default one.
            state.Thresholds = m_thresholds;
            state.Load(i, *m_personas);
            return state;
        });
    // Reached only once the whole map has been read. EnsureAll then adds personas that the save
    // does not know.
    m_states = std::move(states);
    EnsureAll();
}

} // namespace vek
