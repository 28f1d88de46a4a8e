#pragma once

#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/objects/GameObjectDefinition.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vek {

// One kind of unit: a crew robot, an enemy, a turret ("Definitions/actors.xml", stage 3). An actor row is
// a game object row with the unit's own values after it; those plain values are in the field table
// (GetFields), the lists and maps below it are read by hand.
class ActorDefinition : public GameObjectDefinition
{
public:
    using Field = DefinitionField<ActorDefinition>;

    ActorDefinition();

    static DefinitionTable<ActorDefinition>& GetTable();
    static std::span<const Field> GetFields();

    void Parse(const pugi::xml_node& row) override;
    void PostLoad() override;

    // The damage record of that attack name, added as a default record when missing.
    DamageInfo& GetOrAddShootDamage(const_string_ref name);
    DamageInfo& GetOrAddMeleeDamage(const_string_ref name);

    const_string_ref weapon;
    const_string_ref weaponDrawBehindPart;
    const_string_ref weaponSecondary;
    const_string_ref simpleAimRotateBone;
    float simpleAimAngleBarrier{};
    float aimHoldDelay{};
    float attackPostDelay{};
    const_string_ref hat;
    const_string_ref hatDrawBehindPart;
    bool hatIgnoresTerritory{};
    const_string_ref rareHatGroup;
    const_string_ref meleeAttackBone;
    fpVector2 meleeAttackForce;
    float meleeAttackDelay{};
    const_string_ref meleeSound;
    float dodgeMelee{};
    int32_t meleeReturnDamage{};
    fpRect inCoverCollisionBox;
    int32_t actionsPerTurn{};
    int32_t jumpHeight{};
    float walkDistance{};
    float runDistance{};
    float walkSpeed{};
    float climbSpeed{};
    float aimShakeAmplitude{};
    float aimShakeFrequency{};
    int32_t renderPriorityWhenCurrent{};
    const_string_ref onAlertConversation;
    float expMultiplier{};
    float shieldRangeMultiplier{};
    const_string_ref shieldModifier;
    int32_t damageShrug{};
    float hurtMultiplier{};
    bool visualFakeHitPoints{};
    int32_t visualFakeHitPointsValue{};
    uint32_t pathBlockFlags{}; // PathBlockFlag mask
    const_string_ref ai;
    const_string_ref landingSound;
    const_string_ref heavyLandingSound;
    const_string_ref endAimSound;
    const_string_ref enterCoverSound;
    const_string_ref leaveCoverSound;
    const_string_ref hatHitSound;
    const_string_ref walkSound;
    const_string_ref climbSound;
    fpVector2 effectScale;
    int32_t maxSpawnCount{};
    int32_t maxSpawnCountPerParent{};
    bool skipIntro{};
    bool canApplyModifiers{};
    bool canPostCharge{};
    bool guardCrouch{};
    bool guardCameraFocus{};
    bool blockAlert{};
    bool activateOnAlert{};
    bool canTakeCover{};
    bool canSprint{};
    bool blocksPath{};
    bool canIgnoreNearbyCover{};

    std::vector<const_string_ref> weaponClasses;
    // "Default" (shoot) and "Melee" from the start.
    std::unordered_map<const_string_ref, DamageInfo> damageRecords;
    // A crew member's value is chosen from the list when its definition is built; an empty list keeps it.
    int32_t weaponDamageOverride = 0;
    std::vector<int32_t> weaponDamageOverrideList;
    int32_t meleeDamageOverride = 0;
    std::vector<int32_t> meleeDamageOverrideList;
    // Not read from the file: the crew set-up's scale of its shots' damage, and a shot amount it sets (used
    // when above 0).
    float shotDamageMultiplier = 1.0f;
    int32_t shotAmountOverride = 0;
    // Not read from the file: the difficulty's, on an actor's working copy without damage overrides.
    float damageMultiplier = 1.0f;
    // Not read from the file: filled on an actor's working copy from its equipment.
    PropertyMap properties;
    std::unordered_map<const_string_ref, std::vector<const_string_ref>> barks; // bark type to bark names
    std::vector<const_string_ref> actions;                                     // action definition names
};

// The value at the crew assembly's index in the list, the last one past its end; `current` for an empty list.
int32_t ChooseDamageOverride(const std::vector<int32_t>& list, size_t index, int32_t current);

} // namespace vek
