#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/actors/AIWeight.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class Actor;

// An ability the AI may order: an action the actor owns and its weights by element name. Every entry has a
// "BaseWeight", which the profile's reader checks.
struct AIAbility
{
    std::string action;
    std::unordered_map<std::string, AIWeight> weights;
};

// The tuning with which the enemy AI weighs an actor's orders and aims its shots ("Definitions/ai.xml",
// stage 3). A weight whose constant and linear parts are both 0 is inactive and skipped by the AI.
class AIDefinition : public DefinitionBase_AutoDecl<AIDefinition>
{
public:
    // The order weights read one after the other, by the position of their element in the row's reader.
    enum WeightType
    {
        kIdleOrderBaseWeight,
        kIdlePreferAttackWeight,
        kAttackOrderBaseWeight,
        kMeleeOrderBaseWeight,
        kApproachOrderBaseWeight,
        kApproachExposedWeight,
        kAdvancedApproachOrderBaseWeight,
        kFleeOrderBaseWeight,
        kDestroyCoverOrderBaseWeight,
        kGoodCoverWeight,
        kBadCoverWeight,
        kExposedWeight,
        kContinueMeleeWeight,
        kCamperPenaltyWeight,
        kSameTargetPenaltyWeight,
        kCoverBlockingWeight,
        kOptimalEnemyDistanceTooCloseWeight,
        kOptimalEnemyDistanceTooFarWeight,
        kMeleeRangeWeight,
        kWeightCount,
    };

    static const DefinitionTable<AIDefinition>& GetTable();
    // The profile for an actor whose definition names none or one the table does not hold.
    static const AIDefinition& GetDefault();
    // The profile the actor's definition names, else the default.
    static const AIDefinition& ForActor(const Actor& actor);

    // Throws CheckReleaseError naming the profile and the ability when an ability has no "BaseWeight".
    void Parse(const pugi::xml_node& row) override;

    float maxTargetRange = 0.0f;
    float orderVariance = 1.0f; // spread of the random choice around the best order
    float aimRandomness = 0.0f;
    int32_t aimMinBounce = 0;
    int32_t aimMaxBounce = 0;
    int32_t aimMaxTries = 3;
    int32_t maxLastPositions = 0;
    bool aimIgnoreCoversNearTarget = true;
    bool aimIgnoreCoversIfNoHit = true;
    bool alwaysConsiderApproach = false;
    bool onlyApproachEnd = false;
    bool onlyConsiderClosestTiles = false;
    bool checkProximityAtCurrent = false;
    int32_t optimalEnemyDistance = 0; // compared with the path cost to the nearest enemy
    std::array<AIWeight, kWeightCount> weights;
    std::vector<AIAbility> abilities; // inherited entries first
};

} // namespace vek
