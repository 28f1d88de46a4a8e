/*
 * Builds the definition a crew member enters play with. A table definition is copied, then perks
 * and utilities are gathered into one list of change sources, whose properties and weapon classes
 * are folded into the copy; difficulty comes last, so its multiplier scales hit points that
 * already include the bonuses. The sources hold raw pointers into perk and utility definitions,
 * which must therefore outlive the list.
 */
#include "game/session/CrewAssembly.h"

#include "game/session/ItemCollection.h"
#include "game/session/PersonaState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace vek {

namespace {

// NaN becomes 0 as well.
float AtLeastZero(float value)
{
    return value > 0.0f ? value : 0.0f;
}

// Clamps before the cast, since converting an out-of-range float to int is undefined. NaN fails
// the comparison and gives the negative limit, which ApplyDifficulty then raises to 1.
int32_t ToInt(float value)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    return value > -kLimit ? int32_t(std::min(value, kLimit)) : -int32_t(kLimit);
}

// A present actor decides alone, even if its list is empty. Without one the perks come from the
// persona's levels, and an unknown persona gives none.
std::vector<const_string_ref> PerkNames(std::string_view name, const PersonaStates& personas,
                                        const CrewAssemblyActor* actor)
{
    if (actor)
        return actor->GetPerkNames();
    std::vector<const_string_ref> perks;
    if (const PersonaState* persona = personas.Find(name))
        persona->CollectLevelEntries(perks);
    return perks;
}

void AppendPerkSources(const std::vector<const_string_ref>& perkNames, const CrewAssemblyActor* actor,
                       const DefinitionTable<PerkDefinition>& table, ActorChangeSources& sources)
{
    for (const const_string_ref perkName : perkNames) {
        const std::shared_ptr<PerkDefinition> perk = table.Find(perkName);
        if (!perk || perk->manual)
            continue;
        // A perk without a useModifier counts once. With one, it is added once per instance the
        // actor carries: three instances of a perk giving 2 HitPoints push three sources, 6 in
        // total. Without an actor there is nothing to count, so such a perk adds nothing.
        const int32_t count = perk->useModifier.empty() ? 1
                              : actor                   ? actor->CountModifierInstances(perk->useModifier)
                                                        : 0;
        for (int32_t i = 0; i < count; ++i)
            sources.push_back({perk->localizedNameId, &perk->changes});
    }
}

void AppendUtilitySources(std::string_view name, const ItemCollection& items,
                          const DefinitionTable<UtilityDefinition>& table, ActorChangeSources& sources)
{
    const Loadout* loadout = items.FindLoadout(name);
    if (!loadout)
        return;
    // Id 0 is an empty slot. The slots are handled separately, so two items with the same name add
    // their changes twice.
    for (const uint32_t id : {loadout->Utility1, loadout->Utility2}) {
        if (id == 0)
            continue;
        if (const std::shared_ptr<UtilityDefinition> utility =
                table.Find(ItemCollection::GetName(items.Inventory, id)))
            sources.push_back({utility->GetLocalizedNameId(), &utility->Changes});
    }
}

// The folded properties with the fields they change and, for the ints, the lowest value they may take.
struct IntFold
{
    std::string_view name;
    int32_t ActorDefinition::*field;
    int32_t floor;
};

struct FloatFold
{
    std::string_view name;
    float ActorDefinition::*field;
};

// The order within these tables matters: a row's position is also its index in the fold arrays
// and, plus the table's offset, in kFoldedNames. The third value is the floor, so a HitPoints sum
// of -3 ends as 1.
constexpr IntFold kIntSums[] = {{"HitPoints", &ActorDefinition::hitPoints, 1},
                                {"DamageShrug", &ActorDefinition::damageShrug, 0},
                                {"JumpHeight", &ActorDefinition::jumpHeight, 0},
                                {"MeleeReturnDamage", &ActorDefinition::meleeReturnDamage, 0}};
constexpr FloatFold kFloatProducts[] = {{"ExpMultiplier", &ActorDefinition::expMultiplier},
                                        {"HurtMultiplier", &ActorDefinition::hurtMultiplier},
                                        {"AimShakeAmplitude", &ActorDefinition::aimShakeAmplitude}};
constexpr FloatFold kFloatSums[] = {{"RunDistance", &ActorDefinition::runDistance},
                                    {"WalkDistance", &ActorDefinition::walkDistance},
                                    {"DodgeMelee", &ActorDefinition::dodgeMelee},
                                    {"WalkSpeed", &ActorDefinition::walkSpeed}};

// Where each table's names start among all folded names.
constexpr size_t kProductsAt = std::size(kIntSums);
// With four int sums, three products and four float sums, the products start at 4, the float sums
// at 7, and ImmuneTo sits at 11 of 12 names.
constexpr size_t kSumsAt = kProductsAt + std::size(kFloatProducts);
constexpr size_t kImmuneToAt = kSumsAt + std::size(kFloatSums);
constexpr size_t kFoldedCount = kImmuneToAt + 1;

// Joins the names in the same order as the offsets above; a table added here needs its own offset
// and a matching loop in FoldProperties.
constexpr std::array<std::string_view, kFoldedCount> kFoldedNames = [] {
    std::array<std::string_view, kFoldedCount> names{};
    size_t next = 0;
    for (const IntFold& fold : kIntSums)
        names[next++] = fold.name;
    for (const FloatFold& fold : kFloatProducts)
        names[next++] = fold.name;
    for (const FloatFold& fold : kFloatSums)
        names[next++] = fold.name;
    names[next] = "ImmuneTo";
    return names;
}();

// One pass over a source's few properties instead of a lookup per folded name.
std::array<const Variant*, kFoldedCount> FindFoldedProperties(const PropertyMap& properties)
{
    // Names the source lacks stay null and are passed to the folds as null. The pointers refer
    // into the property map, so they hold only while that map is unchanged.
    std::array<const Variant*, kFoldedCount> found{};
    properties.ForEach([&found](std::string_view name, const Variant& value) {
        const auto match = std::find(kFoldedNames.begin(), kFoldedNames.end(), name);
        if (match != kFoldedNames.end())
            found[size_t(match - kFoldedNames.begin())] = &value;
    });
    return found;
}

void AppendWeaponClasses(ActorDefinition& actor, const ActorChangeSources& sources)
{
    // Counts first so the vector grows once. Classes are appended after the actor's own, and
    // duplicates are kept.
    size_t count = actor.weaponClasses.size();
    for (const ActorChangeSource& source : sources)
        count += source.Changes->weaponClasses.size();
    actor.weaponClasses.reserve(count);
    for (const ActorChangeSource& source : sources)
        actor.weaponClasses.insert(actor.weaponClasses.end(), source.Changes->weaponClasses.begin(),
                                   source.Changes->weaponClasses.end());
}

// Runs each source through all folds and writes the results back afterwards, so the fields keep
// their base values during the loop.
void FoldProperties(ActorDefinition& actor, const ActorChangeSources& sources)
{
    std::array<IntSumFold, std::size(kIntSums)> intSums{};
    // Int sums start from the actor's own value, whereas the float folds gather only the changes
    // and meet the base value at the end.
    for (size_t i = 0; i < intSums.size(); ++i)
        intSums[i].sum = actor.*kIntSums[i].field;
    std::array<FloatProductFold, std::size(kFloatProducts)> products{};
    // Starting at 1 leaves a field unchanged when no source names it; 0 would wipe it out.
    products.fill({1.0f});
    std::array<FloatSumFold, std::size(kFloatSums)> sums{};
    // Built on actor.immuneTo itself, which is why no write-back for it follows the loop.
    StringSetFold immuneTo{actor.immuneTo};
    for (const ActorChangeSource& source : sources) {
        const std::array<const Variant*, kFoldedCount> found =
            FindFoldedProperties(source.Changes->properties);
        for (size_t i = 0; i < intSums.size(); ++i)
            intSums[i].Add(found[i]);
        for (size_t i = 0; i < products.size(); ++i)
            products[i].Add(found[kProductsAt + i]);
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i].Add(found[kSumsAt + i]);
        immuneTo.Add(found[kImmuneToAt]);
    }
    for (size_t i = 0; i < intSums.size(); ++i)
        actor.*kIntSums[i].field = std::max(intSums[i].Result(), kIntSums[i].floor);
    for (size_t i = 0; i < products.size(); ++i)
        actor.*kFloatProducts[i].field = AtLeastZero(actor.*kFloatProducts[i].field * products[i].value);
    for (size_t i = 0; i < sums.size(); ++i)
        actor.*kFloatSums[i].field = AtLeastZero(actor.*kFloatSums[i].field + sums[i].value);
    AppendWeaponClasses(actor, sources);
}

// The position in the table is the result, because the override lists are indexed by it.
// Reordering the difficulties therefore shifts which list entry applies.
std::optional<size_t> DifficultyIndex(const DefinitionTable<DifficultyDefinition>& table,
                                      std::string_view name)
{
    for (size_t i = 0; i < table.GetCount(); ++i)
        if (table.GetAt(i)->GetName().view() == name)
            return i;
    return std::nullopt;
}

void ApplyDifficulty(ActorDefinition& actor, const DefinitionTable<DifficultyDefinition>& table,
                     std::string_view name, bool playerSide)
{
    const std::optional<size_t> index = DifficultyIndex(table, name);
    // An unknown difficulty leaves the actor as folded, with neither overrides nor health scaling.
    if (!index)
        return;
    // The hit point override is chosen before the scaling below, so the multiplier applies to its
    // result.
    actor.hitPoints = ChooseDamageOverride(actor.hitPointsList, *index, actor.hitPoints);
    actor.weaponDamageOverride =
        ChooseDamageOverride(actor.weaponDamageOverrideList, *index, actor.weaponDamageOverride);
    actor.meleeDamageOverride =
        ChooseDamageOverride(actor.meleeDamageOverrideList, *index, actor.meleeDamageOverride);
    const DifficultyDefinition& difficulty = *table.GetAt(*index);
    const float hitPoints = float(actor.hitPoints);
    // Player health rounds down and enemy health rounds up: 15 hit points at a multiplier of 1.5
    // make 22.5, so 22 for the player side and 23 for an enemy.
    const int32_t scaled = playerSide ? ToInt(std::trunc(hitPoints * difficulty.GetPlayerHealthMultiplier()))
                                      : ToInt(std::ceil(hitPoints * difficulty.GetEnemyHealthMultiplier()));
    // Keeps a small multiplier from producing an actor with no health: 1 at 0.5 truncates to 0 and
    // becomes 1.
    actor.hitPoints = std::max(scaled, 1);
}

} // namespace

// Returns null for an unknown name, with sources untouched. Otherwise sources is appended to, and
// entries the caller put there beforehand are folded in as well.
std::shared_ptr<ActorDefinition> BuildCrewActorDefinition(const char* name, const ItemCollection& items,
                                                          std::string_view difficulty,
                                                          const PersonaStates& personas,
                                                          ActorChangeSources& sources,
                                                          const CrewAssemblyActor* actor, bool leavePerksOut,
                                                          bool playerSide, const CrewAssemblyTables& tables)
{
    const std::shared_ptr<ActorDefinition> definition = tables.actors->Find(name);
    if (!definition)
        return nullptr;
    // The table's definition is shared, so the changes go into a copy; writing to the original
    // would add the bonuses again on the next build.
    auto copy = std::make_shared<ActorDefinition>(*definition);
    // This leaves out perks only; utilities are still gathered.
    if (!leavePerksOut)
        AppendPerkSources(PerkNames(name, personas, actor), actor, *tables.perks, sources);
    AppendUtilitySources(name, items, *tables.utilities, sources);
    FoldProperties(*copy, sources);
    ApplyDifficulty(*copy, *tables.difficulties, difficulty, playerSide);
    return copy;
}

} // namespace vek
