/*
 * Builds an actor's effective stats by folding perk and utility changes into a copy of its table
 * definition. The Append helpers turn perk names and the loadout's utilities into a list of
 * sources that point at table data. FoldProperties then totals the list per property and writes
 * each total to its field through the member-pointer tables, and ApplyDifficulty picks the
 * overrides and scales the hit points. BuildCrewActorDefinition fixes that order, which matters
 * because the scaling works on folded hit points.
 */
#include "game/session/campaign/CrewAssembly.h"

#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/PersonaState.h"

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

// Saturates, because casting a float outside the range of int32_t is undefined. NaN fails the
// comparison and comes out as -2147483520, like a value at or below that limit.
int32_t ToInt(float value)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    return value > -kLimit ? int32_t(std::min(value, kLimit)) : -int32_t(kLimit);
}

std::vector<const_string_ref> PerkNames(std::string_view name, const PersonaStates& personas,
                                        const CrewAssemblyActor* actor)
{
    if (actor)
        return actor->GetPerkNames();
    std::vector<const_string_ref> perks;
    // A name without a persona state yields an empty list, so such a crew member simply gets no
    // perk changes.
    if (const PersonaState* persona = personas.Find(name))
        persona->CollectLevelEntries(perks);
    return perks;
}

void AppendPerkSources(const std::vector<const_string_ref>& perkNames, const CrewAssemblyActor* actor,
                       const DefinitionTable<PerkDefinition>& table, ActorChangeSources& sources)
{
    for (const const_string_ref perkName : perkNames) {
        // Names the table lacks are passed over, as are perks marked manual, which never reach the
        // fold.
        const PerkDefinition* perk = table.FindRecord(perkName);
        if (!perk || perk->manual)
            continue;
        // The source holds a pointer into the perk's table record rather than a copy, so the table
        // must outlive the list.
        const ActorChangeSource source{perk->localizedNameId, &perk->changes};
        if (perk->useModifier.empty()) {
            sources.push_back(source);
            continue;
        }
        // A perk tied to a modifier is added once per instance: three instances fold its changes
        // three times, and none leaves it out. Without an actor there is nothing to count, so such
        // a perk adds nothing.
        const int32_t count = actor ? actor->CountModifierInstances(perk->useModifier) : 0;
        for (int32_t i = 0; i < count; ++i)
            sources.push_back(source);
    }
}

void AppendUtilitySources(std::string_view name, const ItemCollection& items,
                          const DefinitionTable<UtilityDefinition>& table, ActorChangeSources& sources)
{
    const Loadout* loadout = items.FindLoadout(name);
    if (!loadout)
        return;
    // Id 0 is an empty slot. The slots are handled separately, so the same utility in both counts
    // twice.
    for (const uint32_t id : {loadout->Utility1, loadout->Utility2}) {
        if (id == 0)
            continue;
        if (const UtilityDefinition* utility = table.FindRecord(ItemCollection::GetName(items.Inventory, id)))
            sources.push_back({utility->GetLocalizedNameId(), &utility->Changes});
    }
}

// The fields the folded properties change and, for the ints, the lowest value they may take.
struct IntFold
{
    FoldedProperties::IntSum property;
    int32_t ActorDefinition::*field;
    int32_t floor;
};

template <typename Property> struct FloatFold
{
    Property property;
    float ActorDefinition::*field;
};

// Pairs each folded property with the field it changes. A new property needs a row here, or its
// total is computed and then ignored. Hit points stop at 1, the other ints at 0.
constexpr IntFold kIntSums[] = {{FoldedProperties::kHitPoints, &ActorDefinition::hitPoints, 1},
                                {FoldedProperties::kDamageShrug, &ActorDefinition::damageShrug, 0},
                                {FoldedProperties::kJumpHeight, &ActorDefinition::jumpHeight, 0},
                                {FoldedProperties::kMeleeReturnDamage, &ActorDefinition::meleeReturnDamage, 0}};
constexpr FloatFold<FoldedProperties::FloatProduct> kFloatProducts[] = {
    {FoldedProperties::kExpMultiplier, &ActorDefinition::expMultiplier},
    {FoldedProperties::kHurtMultiplier, &ActorDefinition::hurtMultiplier},
    {FoldedProperties::kAimShakeAmplitude, &ActorDefinition::aimShakeAmplitude}};
constexpr FloatFold<FoldedProperties::FloatSum> kFloatSums[] = {
    {FoldedProperties::kRunDistance, &ActorDefinition::runDistance},
    {FoldedProperties::kWalkDistance, &ActorDefinition::walkDistance},
    {FoldedProperties::kDodgeMelee, &ActorDefinition::dodgeMelee},
    {FoldedProperties::kWalkSpeed, &ActorDefinition::walkSpeed}};

// Each source's weapon classes after the actor's own, grown once by the `added` classes of all sources, and
// its immunities.
void AppendLists(ActorDefinition& actor, const ActorChangeSources& sources, size_t added)
{
    // `added` only sizes the reservation; a wrong count would cost a reallocation, not change the
    // result.
    actor.weaponClasses.reserve(actor.weaponClasses.size() + added);
    for (const ActorChangeSource& source : sources) {
        // One push per class: a range insert costs more than the one or two classes a source adds.
        for (const const_string_ref weaponClass : source.Changes->weaponClasses)
            actor.weaponClasses.push_back(weaponClass);
        if (!source.Changes->folded.immuneTo.empty())
            actor.immuneTo.insert(source.Changes->folded.immuneTo);
    }
}

void FoldProperties(ActorDefinition& actor, const ActorChangeSources& sources)
{
    // Summed by property index over plain arrays, and with no call in the loop, so that the running values
    // stay in registers; each value still takes its sources in list order.
    std::array<int64_t, FoldedProperties::kIntSumCount> intSums{};
    std::array<float, FoldedProperties::kFloatProductCount> products;
    // Products start at 1 and sums at 0, so an empty source list changes no total.
    products.fill(1.0f);
    std::array<float, FoldedProperties::kFloatSumCount> sums{};
    size_t weaponClasses = 0;
    for (const ActorChangeSource& source : sources) {
        const FoldedProperties& folded = source.Changes->folded;
        for (size_t i = 0; i < intSums.size(); ++i)
            intSums[i] += folded.intSums[i];
        for (size_t i = 0; i < products.size(); ++i)
            products[i] *= folded.floatProducts[i];
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] += folded.floatSums[i];
        weaponClasses += source.Changes->weaponClasses.size();
    }
    // The field joins a 64-bit sum, so the addition itself doesn't wrap in 32 bits; the floor is
    // applied to the converted result.
    for (const IntFold& fold : kIntSums)
        actor.*fold.field =
            std::max(IntSumFold{actor.*fold.field + intSums[fold.property]}.Result(), fold.floor);
    for (const auto& fold : kFloatProducts)
        actor.*fold.field = AtLeastZero(actor.*fold.field * products[fold.property]);
    // Clamped once, after all sources are summed, so their order doesn't decide where a negative
    // value is cut off. A walkDistance of 2 with changes of -3 and +4 ends at 3; clamping after
    // each source would give 4.
    for (const auto& fold : kFloatSums)
        actor.*fold.field = AtLeastZero(actor.*fold.field + sums[fold.property]);
    AppendLists(actor, sources, weaponClasses);
}

std::optional<size_t> DifficultyIndex(const DefinitionTable<DifficultyDefinition>& table,
                                      std::string_view name)
{
    for (size_t i = 0; i < table.GetCount(); ++i)
        if (table.GetDefinitions()[i]->GetName().view() == name)
            return i;
    return std::nullopt;
}

void ApplyDifficulty(ActorDefinition& actor, const DefinitionTable<DifficultyDefinition>& table,
                     std::string_view name, bool playerSide)
{
    // An unknown difficulty leaves the folded values untouched, without overrides or scaling.
    const std::optional<size_t> index = DifficultyIndex(table, name);
    if (!index)
        return;
    // The overrides are settled before the scaling below, so the health multiplier applies to the
    // value chosen here. The same index selects from all three lists, which ties their order to
    // that of the difficulty table.
    actor.hitPoints = ChooseDamageOverride(actor.hitPointsList, *index, actor.hitPoints);
    actor.weaponDamageOverride =
        ChooseDamageOverride(actor.weaponDamageOverrideList, *index, actor.weaponDamageOverride);
    actor.meleeDamageOverride =
        ChooseDamageOverride(actor.meleeDamageOverrideList, *index, actor.meleeDamageOverride);
    const auto& difficulty = static_cast<const DifficultyDefinition&>(*table.GetDefinitions()[*index]);
    const float hitPoints = float(actor.hitPoints);
    // Rounding goes down for the player's side and up for the enemy's: 7 hit points at 0.5 give 3
    // to a player and 4 to an enemy.
    const int32_t scaled = playerSide ? ToInt(std::trunc(hitPoints * difficulty.GetPlayerHealthMultiplier()))
                                      : ToInt(std::ceil(hitPoints * difficulty.GetEnemyHealthMultiplier()));
    // A player with 1 hit point at 0.5 truncates to 0, so the floor is needed again after the one
    // in the fold.
    actor.hitPoints = std::max(scaled, 1);
}

} // namespace

std::shared_ptr<ActorDefinition> BuildCrewActorDefinition(const char* name, const ItemCollection& items,
                                                          std::string_view difficulty,
                                                          const PersonaStates& personas,
                                                          ActorChangeSources& sources,
                                                          const CrewAssemblyActor* actor, bool leavePerksOut,
                                                          bool playerSide, const CrewAssemblyTables& tables)
{
    const std::string_view actorName(name); // measured once for its three lookups
    const ActorDefinition* definition = tables.actors->FindRecord(actorName);
    if (!definition)
        return nullptr;
    // Copied because the fold writes to its fields, and the table's record is shared by later
    // builds.
    auto copy = std::make_shared<ActorDefinition>(*definition);
    if (!leavePerksOut)
        AppendPerkSources(PerkNames(actorName, personas, actor), actor, *tables.perks, sources);
    AppendUtilitySources(actorName, items, *tables.utilities, sources);
    // Must come before the difficulty. When no override replaces them, 10 hit points with +4 at
    // 0.5 give 7; scaling first would give 9.
    FoldProperties(*copy, sources);
    ApplyDifficulty(*copy, *tables.difficulties, difficulty, playerSide);
    return copy;
}

} // namespace vek
