/*
 * Builds actor records from XML rows in layers: the constructor writes the defaults of a field
 * table and two starting damage records, then Parse lays a row's values over what the record
 * already holds. Plain values go through that one table, which both steps share, while weapon
 * classes, damage, barks, override lists and actions are read by hand. The hat name is settled
 * last because it depends on values set earlier. Separate lookups hand out damage records by
 * attack name, and a free function picks a damage override by index.
 */
#include "game/definitions/actors/ActorDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/objects/PathBlockFlags.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace vek {
namespace {

using A = ActorDefinition;

// An entry gives the child element, the attribute (null for the element's own text), the member
// and its default; PathBlock adds a parser of its own. The constructor applies these defaults over
// the zero initialisers in the class, so an actor without a JumpHeight element gets 2, not 0.
const A::Field kFields[] = {
    {"SkipIntro", nullptr, &A::skipIntro, false},
    {"Weapon", nullptr, &A::weapon, ""},
    {"WeaponSecondary", nullptr, &A::weaponSecondary, ""},
    {"Weapon", "DrawBehindPart", &A::weaponDrawBehindPart, ""},
    {"SimpleAim", "RotateBone", &A::simpleAimRotateBone, ""},
    {"SimpleAim", "AngleBarrier", &A::simpleAimAngleBarrier, std::numeric_limits<float>::infinity()},
    {"AimHoldDelay", nullptr, &A::aimHoldDelay, 0.8f},
    {"AttackPostDelay", nullptr, &A::attackPostDelay, 0.0f},
    {"Hat", nullptr, &A::hat, ""},
    {"Hat", "DrawBehindPart", &A::hatDrawBehindPart, "UpperArm.R"},
    {"Hat", "IgnoreTerritory", &A::hatIgnoresTerritory, false},
    {"RareHatGroup", nullptr, &A::rareHatGroup, ""},
    {"MeleeAttack", "Bone", &A::meleeAttackBone, "Hand.R"},
    {"MeleeAttack", "Force", &A::meleeAttackForce, fpVector2(1000.0f, -200.0f)},
    {"MeleeAttack", "Delay", &A::meleeAttackDelay, 0.5f},
    {"MeleeSound", nullptr, &A::meleeSound, ""},
    {"DodgeMelee", nullptr, &A::dodgeMelee, 0.0f},
    {"MeleeReturnDamage", nullptr, &A::meleeReturnDamage, 0},
    {"InCoverCollisionBox", nullptr, &A::inCoverCollisionBox, fpRect()},
    {"ActionsPerTurn", nullptr, &A::actionsPerTurn, 1},
    {"JumpHeight", nullptr, &A::jumpHeight, 2},
    {"WalkDistance", nullptr, &A::walkDistance, 0.0f},
    {"RunDistance", nullptr, &A::runDistance, 0.0f},
    {"WalkSpeed", nullptr, &A::walkSpeed, 5.0f},
    {"ClimbSpeed", nullptr, &A::climbSpeed, 5.0f},
    {"CanApplyModifiers", nullptr, &A::canApplyModifiers, true},
    {"CanPostCharge", nullptr, &A::canPostCharge, false},
    {"AimShake", "Amplitude", &A::aimShakeAmplitude, 0.0f},
    {"AimShake", "Frequency", &A::aimShakeFrequency, 0.0f},
    {"GuardCrouch", nullptr, &A::guardCrouch, true},
    {"GuardCameraFocus", nullptr, &A::guardCameraFocus, false},
    {"RenderPriorityWhenCurrent", nullptr, &A::renderPriorityWhenCurrent, 1030},
    {"OnAlertConversation", nullptr, &A::onAlertConversation, ""},
    {"ExpMultiplier", nullptr, &A::expMultiplier, 1.0f},
    {"Shield", "RangeMultiplier", &A::shieldRangeMultiplier, 1.0f},
    {"Shield", "Modifier", &A::shieldModifier, "shielded"},
    {"DamageShrug", nullptr, &A::damageShrug, 0},
    {"HurtMultiplier", nullptr, &A::hurtMultiplier, 1.0f},
    {"VisualFakeHitPoints", nullptr, &A::visualFakeHitPoints, false},
    {"VisualFakeHitPoints", "Value", &A::visualFakeHitPointsValue, 0},
    {"BlockAlert", nullptr, &A::blockAlert, false},
    {"ActivateOnAlert", nullptr, &A::activateOnAlert, false},
    {"CanTakeCover", nullptr, &A::canTakeCover, true},
    {"CanSprint", nullptr, &A::canSprint, true},
    {"BlocksPath", nullptr, &A::blocksPath, false},
    {"CanIgnoreNearbyCover", nullptr, &A::canIgnoreNearbyCover, true},
    {"PathBlock", nullptr, &A::pathBlockFlags, 0u, nullptr, ParsePathBlockFlags},
    {"AI", nullptr, &A::ai, ""},
    {"MaxSpawnCount", "Total", &A::maxSpawnCount, 9},
    {"MaxSpawnCount", "PerParent", &A::maxSpawnCountPerParent, 3},
    {"LandingSound", nullptr, &A::landingSound, ""},
    {"HeavyLandingSound", nullptr, &A::heavyLandingSound, ""},
    {"EndAimSound", nullptr, &A::endAimSound, ""},
    {"EnterCoverSound", nullptr, &A::enterCoverSound, ""},
    {"LeaveCoverSound", nullptr, &A::leaveCoverSound, ""},
    {"HatHitSound", nullptr, &A::hatHitSound, ""},
    {"WalkSound", nullptr, &A::walkSound, ""},
    {"ClimbSound", nullptr, &A::climbSound, ""},
    {"EffectScale", nullptr, &A::effectScale, fpVector2(1.0f, 1.0f)},
};

constexpr std::string_view kCharacterFolder = "Characters/";

// Keys into damageRecords, which holds shoot and melee records side by side. ShootDamage fills the
// one called "Default".
const const_string_ref g_shootDamage("Default");
const const_string_ref g_meleeDamage("Melee");

DefinitionTable<ActorDefinition> g_table("ActorDefinitions", "Actor", "Name", "Definitions/actors.xml", 3);

void ReadBarks(const pugi::xml_node& element,
               std::unordered_map<const_string_ref, std::vector<const_string_ref>>& barks)
{
    if (!element)
        return;
    // Lists are added to by default. Clearing must come before the loop, or the row's own barks
    // would be lost too.
    if (!ReadAttributeBool(element, "Inherit", true))
        barks.clear();
    for (const pugi::xml_node bark : element.children("Bark")) {
        const const_string_ref type = ReadAttributeName(bark, "Type", const_string_ref());
        // A bark without a Type has no list to go to and is skipped. Repeated names are kept as
        // separate entries.
        if (!type.empty())
            barks[type].emplace_back(bark.text().get());
    }
}

// A hat of a character kept in "Characters/<folder>/" is that folder's variant of the hat, unless the
// folder is "Common" or the hat already begins with the folder name (which also catches unrelated hats
// that happen to share the prefix).
const_string_ref QualifyHat(const_string_ref hat, const_string_ref character)
{
    // For example, hat "bowler" on "Characters/Pirates/captain" gives folder "Pirates" and the
    // result "Pirates_bowler". Passing that result in again returns it unchanged, because it now
    // begins with the folder name.
    std::string_view folder = character.view();
    if (!folder.starts_with(kCharacterFolder))
        return hat;
    folder.remove_prefix(kCharacterFolder.size());
    // Without a further slash, find returns npos and substr keeps the whole rest as the folder.
    folder = folder.substr(0, folder.find('/'));
    if (folder.empty() || folder == "Common" || hat.view().starts_with(folder))
        return hat;
    return const_string_ref(std::string(folder) + "_" + std::string(hat.view()));
}

} // namespace

ActorDefinition::ActorDefinition()
{
    SetFieldDefaults<ActorDefinition>(*this, kFields);
    // The base constructor has already run, so this value replaces any collision type it set.
    collisionType = kObjectKindActor;
    // Indexing alone inserts a default record, so both keys exist even when a row has neither
    // damage element.
    damageRecords[g_shootDamage];
    damageRecords[g_meleeDamage].damageType = const_string_ref("Melee");
    damageRecords[g_meleeDamage].damageMaterialType = const_string_ref("melee");
}

DefinitionTable<ActorDefinition>& ActorDefinition::GetTable()
{
    return g_table;
}

std::span<const ActorDefinition::Field> ActorDefinition::GetFields()
{
    return kFields;
}

void ActorDefinition::Parse(const pugi::xml_node& row)
{
    GameObjectDefinition::Parse(row);
    ReadFields<ActorDefinition>(row, kFields, *this);
    ReadChildNameList(row, weaponClasses, "WeaponClasses", "WeaponClass");
    const std::string_view rowName = GetName().view();
    // The element is read onto the existing record, so a row that gives only a CritAmount keeps
    // the Amount already there.
    if (const pugi::xml_node shoot = row.child("ShootDamage"))
        damageRecords[g_shootDamage].Parse(shoot, rowName);
    if (const pugi::xml_node melee = row.child("MeleeDamage"))
        damageRecords[g_meleeDamage].Parse(melee, rowName);
    ReadChildIntList(row, "WeaponDamageOverride", weaponDamageOverrideList);
    ReadChildIntList(row, "MeleeDamageOverride", meleeDamageOverrideList);
    ReadBarks(row.child("Barks"), barks);
    ReadChildNameList(row, actions, "Actions", "Action");
    // An abstract row keeps the plain hat name, so a row built on it can qualify the hat with its
    // own character folder. This must follow ReadFields, which sets both hat and
    // hatIgnoresTerritory.
    if (!IsAbstract() && !hat.empty() && !hatIgnoresTerritory)
        hat = QualifyHat(hat, visuals.RigidCharacter);
}

void ActorDefinition::PostLoad() {}

// Shares one map with GetOrAddMeleeDamage, so the same name yields the same record from either.
// The reference survives later additions, as unordered_map does not move its elements, but it
// belongs to this definition and not to a copy.
DamageInfo& ActorDefinition::GetOrAddShootDamage(const_string_ref name)
{
    return damageRecords[name];
}

DamageInfo& ActorDefinition::GetOrAddMeleeDamage(const_string_ref name)
{
    return damageRecords[name];
}

int32_t ChooseDamageOverride(const std::vector<int32_t>& list, size_t index, int32_t current)
{
    // Must come first: size() - 1 on an empty list would wrap to a huge index.
    if (list.empty())
        return current;
    // With the list 10, 20, 30, index 1 gives 20 and index 5 gives 30.
    return list[std::min(index, list.size() - 1)];
}

} // namespace vek
