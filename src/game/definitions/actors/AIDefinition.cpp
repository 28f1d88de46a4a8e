/*
 * Loads AI profiles from XML and picks the one that applies to an actor. Parse reads the plain
 * values first, then the weights in three runs, with the optimal distance and the abilities in
 * between; whatever the row leaves out keeps its held value. The lookup goes from the actor to its
 * definition to the profile name, and ends at one shared default if any step fails, so callers
 * always get a usable reference.
 */
#include "game/definitions/actors/AIDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/entities/Actor.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<AIDefinition> g_table("AIDefinitions", "AI", "Name", "Definitions/ai.xml", 3);

// In the order of AIDefinition::WeightType.
constexpr const char* kWeightElements[AIDefinition::kWeightCount] = {
    "IdleOrderBaseWeight",
    "IdlePreferAttackWeight",
    "AttackOrderBaseWeight",
    "MeleeOrderBaseWeight",
    "ApproachOrderBaseWeight",
    "ApproachExposedWeight",
    "AdvancedApproachOrderBaseWeight",
    "FleeOrderBaseWeight",
    "DestroyCoverOrderBaseWeight",
    "GoodCoverWeight",
    "BadCoverWeight",
    "ExposedWeight",
    "ContinueMeleeWeight",
    "CamperPenaltyWeight",
    "SameTargetPenaltyWeight",
    "CoverBlockingWeight",
    "OptimalEnemyDistanceTooCloseWeight",
    "OptimalEnemyDistanceTooFarWeight",
    "MeleeRangeWeight",
};

// Reads the weights from first up to but not including end. The enum value indexes both
// kWeightElements and profile.weights, so the two orders must match; an enum value added without
// its string would leave a null name in the array. The call from kMeleeRangeWeight to kWeightCount
// covers 18 up to 19, so it reads one weight.
void ReadWeights(const pugi::xml_node& row, AIDefinition& profile, int first, int end)
{
    for (int i = first; i < end; ++i)
        if (const pugi::xml_node element = row.child(kWeightElements[i]))
            profile.weights[i].Parse(element);
}

void ReadAbilities(const pugi::xml_node& element, const std::string& profile,
                   std::vector<AIAbility>& abilities)
{
    // New abilities go behind the held ones unless the element says Inherit="false". Entries are
    // not merged: an action that is already in the list gets a second entry.
    if (!ReadAttributeBool(element, "Inherit", true))
        abilities.clear();
    for (const pugi::xml_node abilityElement : element.children("Ability")) {
        // Each child element becomes a weight under its own tag name, and a repeated tag is parsed
        // over the earlier one. Comments and text between the elements are skipped by the node
        // type test.
        AIAbility& ability = abilities.emplace_back();
        ability.action = GetRequiredAttribute(abilityElement, "Action").value();
        for (const pugi::xml_node weight : abilityElement.children())
            if (weight.type() == pugi::node_element)
                ability.weights[weight.name()].Parse(weight);
        // The AI starts every ability order from this weight.
        VEK_CHECK(ability.weights.contains("BaseWeight"),
                  "AI '" + profile + "': ability '" + ability.action + "' has no BaseWeight");
    }
}

} // namespace

const DefinitionTable<AIDefinition>& AIDefinition::GetTable()
{
    return g_table;
}

const AIDefinition& AIDefinition::GetDefault()
{
    // Built on the first call from the member defaults and shared from then on: it has no
    // abilities, and the constant and linear parts of its weights are all 0.
    static const AIDefinition profile;
    return profile;
}

const AIDefinition& AIDefinition::ForActor(const Actor& actor)
{
    // An actor without a definition skips the lookup and gets the default as well.
    const AIDefinition* profile = actor.ActorDef ? g_table.FindRecord(actor.ActorDef->ai) : nullptr;
    return profile ? *profile : GetDefault();
}

void AIDefinition::Parse(const pugi::xml_node& row)
{
    maxTargetRange = ReadChildFloat(row, "MaxTargetRange", maxTargetRange);
    orderVariance = ReadChildFloat(row, "OrderVariance", orderVariance);
    aimRandomness = ReadChildFloat(row, "AimRandomness", aimRandomness);
    aimMinBounce = ReadChildInt(row, "AimMinBounce", aimMinBounce);
    aimMaxBounce = ReadChildInt(row, "AimMaxBounce", aimMaxBounce);
    aimMaxTries = ReadChildInt(row, "AimMaxTries", aimMaxTries);
    maxLastPositions = ReadChildInt(row, "MaxLastPositions", maxLastPositions);
    aimIgnoreCoversNearTarget = ReadChildBool(row, "AimIgnoreCoversNearTarget", aimIgnoreCoversNearTarget);
    aimIgnoreCoversIfNoHit = ReadChildBool(row, "AimIgnoreCoversIfNoHit", aimIgnoreCoversIfNoHit);
    alwaysConsiderApproach = ReadChildBool(row, "AlwaysConsiderApproach", alwaysConsiderApproach);
    onlyApproachEnd = ReadChildBool(row, "OnlyApproachEnd", onlyApproachEnd);
    onlyConsiderClosestTiles = ReadChildBool(row, "OnlyConsiderClosestTiles", onlyConsiderClosestTiles);
    checkProximityAtCurrent = ReadChildBool(row, "CheckProximityAtCurrent", checkProximityAtCurrent);
    // The three ReadWeights calls share their boundary values, so together they cover every weight
    // once: 0 to 15 here, then 16 and 17, then 18.
    ReadWeights(row, *this, kIdleOrderBaseWeight, kOptimalEnemyDistanceTooCloseWeight);
    optimalEnemyDistance = ReadChildInt(row, "OptimalEnemyDistance", optimalEnemyDistance);
    ReadWeights(row, *this, kOptimalEnemyDistanceTooCloseWeight, kMeleeRangeWeight);
    if (const pugi::xml_node element = row.child("Abilities"))
        ReadAbilities(element, GetName().str(), abilities);
    ReadWeights(row, *this, kMeleeRangeWeight, kWeightCount);
}

} // namespace vek
