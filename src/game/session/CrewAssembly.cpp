#include "game/session/CrewAssembly.h"

#include "game/session/ItemCollection.h"
#include "game/session/PersonaState.h"

#include <algorithm>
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
    for (const uint32_t id : {loadout->Utility1, loadout->Utility2}) {
        if (id == 0)
            continue;
        if (const std::shared_ptr<UtilityDefinition> utility =
                table.Find(ItemCollection::GetName(items.Inventory, id)))
            sources.push_back({utility->GetLocalizedNameId(), &utility->Changes});
    }
}

void FoldProperties(ActorDefinition& actor, const ActorChangeSources& sources)
{
    actor.hitPoints = std::max(SumModifierInt("HitPoints", actor.hitPoints, sources), 1);
    actor.expMultiplier =
        AtLeastZero(actor.expMultiplier * MultiplyModifierFloat("ExpMultiplier", sources, 1.0f));
    actor.damageShrug = std::max(SumModifierInt("DamageShrug", actor.damageShrug, sources), 0);
    actor.hurtMultiplier =
        AtLeastZero(actor.hurtMultiplier * MultiplyModifierFloat("HurtMultiplier", sources, 1.0f));
    actor.jumpHeight = std::max(SumModifierInt("JumpHeight", actor.jumpHeight, sources), 0);
    actor.runDistance = AtLeastZero(actor.runDistance + SumModifierFloat("RunDistance", sources, 0.0f));
    actor.walkDistance = AtLeastZero(actor.walkDistance + SumModifierFloat("WalkDistance", sources, 0.0f));
    actor.dodgeMelee = AtLeastZero(actor.dodgeMelee + SumModifierFloat("DodgeMelee", sources, 0.0f));
    actor.meleeReturnDamage =
        std::max(SumModifierInt("MeleeReturnDamage", actor.meleeReturnDamage, sources), 0);
    actor.aimShakeAmplitude =
        AtLeastZero(actor.aimShakeAmplitude * MultiplyModifierFloat("AimShakeAmplitude", sources, 1.0f));
    actor.walkSpeed = AtLeastZero(actor.walkSpeed + SumModifierFloat("WalkSpeed", sources, 0.0f));
    AddModifierStringValues("ImmuneTo", actor.immuneTo, sources);
    for (const ActorChangeSource& source : sources)
        actor.weaponClasses.insert(actor.weaponClasses.end(), source.Changes->weaponClasses.begin(),
                                   source.Changes->weaponClasses.end());
}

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
    if (!index)
        return;
    actor.hitPoints = ChooseDamageOverride(actor.hitPointsList, *index, actor.hitPoints);
    actor.weaponDamageOverride =
        ChooseDamageOverride(actor.weaponDamageOverrideList, *index, actor.weaponDamageOverride);
    actor.meleeDamageOverride =
        ChooseDamageOverride(actor.meleeDamageOverrideList, *index, actor.meleeDamageOverride);
    const DifficultyDefinition& difficulty = *table.GetAt(*index);
    const float hitPoints = float(actor.hitPoints);
    const int32_t scaled = playerSide ? ToInt(std::trunc(hitPoints * difficulty.GetPlayerHealthMultiplier()))
                                      : ToInt(std::ceil(hitPoints * difficulty.GetEnemyHealthMultiplier()));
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
    const std::shared_ptr<ActorDefinition> definition = tables.actors->Find(name);
    if (!definition)
        return nullptr;
    auto copy = std::make_shared<ActorDefinition>(*definition);
    if (!leavePerksOut)
        AppendPerkSources(PerkNames(name, personas, actor), actor, *tables.perks, sources);
    AppendUtilitySources(name, items, *tables.utilities, sources);
    FoldProperties(*copy, sources);
    ApplyDifficulty(*copy, *tables.difficulties, difficulty, playerSide);
    return copy;
}

} // namespace vek
