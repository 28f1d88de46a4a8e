/*
 * Reads the records of battle objects from their XML rows. One field table drives the plain
 * values: the constructor takes the defaults from it and Parse the element and attribute names, so
 * both work on the same members. Parse then reads by hand what does not fit one member per entry,
 * such as hit points, immunities, attachments and events. A record may already hold values from a
 * template or an overridden row when Parse runs, so the lists follow different rules: some only
 * grow, some grow unless "Inherit" is false, and two are replaced whole.
 */
#include "game/definitions/objects/GameObjectDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"
#include "game/definitions/encounters/EventList.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/InteractionType.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/objects/SpecialType.h"

#include <algorithm>

namespace vek {
namespace {

using G = GameObjectDefinition;

// An entry gives the element, the attribute (nullptr for the element's own text), the member, its
// default and, where words are read, a parser. One element can serve several entries: the text of
// "ArmorType" goes to armorType, its "ChangeOnActivate" attribute to armorChangeOnActivate.
// Parsers giving an int32_t stand fifth and those giving a uint32_t mask sixth, hence the nullptr
// before ParseObjectKindMask. A new plain member needs an entry here, or it keeps its zero value
// and is not read.
const G::Field kFields[] = {
    {"SpecialType", nullptr, &G::specialType, 0, ParseSpecialType},
    {"Faction", nullptr, &G::faction, ""},
    {"CollisionType", nullptr, &G::collisionType, uint32_t(kObjectKindBackgroundObject), nullptr,
     ParseObjectKindMask},
    {"Material", nullptr, &G::material, ""},
    {"ArmorType", nullptr, &G::armorType, ""},
    {"ArmorType", "ChangeOnActivate", &G::armorChangeOnActivate, ""},
    {"Interactable", "Area", &G::interactArea, iRect()},
    {"Interactable", "InLadders", &G::interactInLadders, false},
    {"Interactable", "Priority", &G::interactPriority, 0},
    {"Interactable", "DisabledRemovesCollision", &G::disabledRemovesCollision, false},
    {"Interactable", "OneShot", &G::interactOneShot, false},
    {"Interactable", "OnAlarm", &G::interactOnAlarm, false},
    {"Interactable", "Active", &G::interactActive, false},
    {"Interactable", "RequireCenterOverlap", &G::requireCenterOverlap, false},
    {"Interactable", "DisplayName", &G::interactDisplayName, ""},
    {"Interactable", "Type", &G::interactionType, uint32_t(kInteractionNone), nullptr, ParseInteractionTypes,
     true},
    {"Interactable", "Function", &G::objectFunction, 0, ParseObjectFunction, nullptr, true},
    {"TapToActivateAttack", nullptr, &G::tapToActivateAttack, false},
    {"Interactable", "AlwaysGlow", &G::alwaysGlow, false},
    {"Interactable", "GlowWhenNear", &G::glowWhenNear, false},
    {"Interactable", "GlowEffect", &G::glowEffect, "upgrade_glow"},
    {"Interactable", "GlowOffset", &G::glowOffset, fpVector2(0.0f, 0.0f)},
    {"CollisionBox", nullptr, &G::collisionBox, fpRect()},
    {"FixtureBoundsMargin", nullptr, &G::fixtureBoundsMargin, fpVector2(0.0f, 0.0f)},
    {"TileAnchor", nullptr, &G::tileAnchor, fpVector2(0.5f, 1.0f)},
    {"SplatTileOffset", nullptr, &G::splatTileOffset, iVector2(0, 0)},
    {"PointerOffset", nullptr, &G::pointerOffset, fpVector2(0.0f, 0.0f)},
    {"DirectTowardEntrance", nullptr, &G::directTowardEntrance, 0, ParseFacingMode},
    {"DirectionMode", nullptr, &G::directionMode, 0, ParseDirectionMode},
    {"IsFlying", nullptr, &G::isFlying, false},
    {"MinFlyHeight", nullptr, &G::minFlyHeight, 4},
    {"HitPointsMin", nullptr, &G::hitPointsMin, 0},
    {"ExpReward", nullptr, &G::expReward, 0},
    {"CanBeDirectKilled", nullptr, &G::canBeDirectKilled, false},
    {"CanTriggerKiller", nullptr, &G::canTriggerKiller, false},
    {"ShowDamageOnHit", nullptr, &G::showDamageOnHit, true},
    {"ShowDamageAtPosition", nullptr, &G::showDamageAtPosition, false},
    {"ShowHealthAlways", nullptr, &G::showHealthAlways, false},
    {"FocusCameraOnHitPriority", nullptr, &G::focusCameraOnHitPriority, 0},
    {"CreateDebrisOnDeath", nullptr, &G::createDebrisOnDeath, false},
    {"DeathBulletTime", nullptr, &G::deathBulletTime, 0, ParseBulletTimeMode},
    {"BonusBulletTime", nullptr, &G::bonusBulletTime, 0.0f},
    {"ShakeOnDamage", "Amplitude", &G::shakeOnDamageAmplitude, 0.0f},
    {"ShakeOnDamage", "Duration", &G::shakeOnDamageDuration, 0.0f},
    {"HealthTexture", "Empty", &G::healthTextureEmpty, ""},
    {"HealthTexture", "Damaged", &G::healthTextureDamaged, ""},
    {"HealthTexture", "Filled", &G::healthTextureFilled, ""},
    {"HealthTexture", "Offset", &G::healthTextureOffset, fpVector2(0.0f, 0.0f)},
    {"KillSequence", "Music", &G::killSequenceMusic, ""},
    {"KillSequence", "Banner", &G::killSequenceBanner, ""},
    {"KillSequence", "BannerHeader", &G::killSequenceBannerHeader, ""},
    {"KillSequence", "BannerText", &G::killSequenceBannerText, ""},
    {"SpawnOnDestruction", nullptr, &G::spawnOnDestruction, ""},
    {"SpawnOnDestructionDir", nullptr, &G::spawnOnDestructionDir, fpVector2(0.0f, 0.0f)},
    {"TurnsAlive", nullptr, &G::turnsAlive, -1},
    {"Fade", "Time", &G::fadeTime, 0.0f},
    {"Fade", "Delay", &G::fadeDelay, 0.0f},
    {"FadeoutTime", nullptr, &G::fadeoutTime, 1.0f},
    {"MapIcon", nullptr, &G::mapIcon, ""},
    {"MapIcon", "Disabled", &G::mapIconDisabled, ""},
    {"MapIcon", "HideWhenActive", &G::mapIconHideWhenActive, false},
    {"MapIcon", "HideWhenDisabled", &G::mapIconHideWhenDisabled, false},
    {"MapIcon", "Static", &G::mapIconStatic, false},
    {"MapIcon", "CenterIcon", &G::mapIconCenter, false},
    {"MapIcon", "AnchorIcon", &G::mapIconAnchor, false},
    {"MapIcon", "Rotate", &G::mapIconRotate, false},
    {"CanHideQuestPointer", nullptr, &G::canHideQuestPointer, false},
    {"CanDebugSpawn", nullptr, &G::canDebugSpawn, false},
    {"SpawnGroup", nullptr, &G::spawnGroup, ""},
    {"SpawnWidth", nullptr, &G::spawnWidth, 0},
    {"SpawnMinDepth", nullptr, &G::spawnMinDepth, 0.0f},
    {"SpawnCost", nullptr, &G::spawnCost, 0.0f},
    {"SpawnPointHoldTime", nullptr, &G::spawnPointHoldTime, 0.0f},
    {"SpawnPointHoldTimePost", nullptr, &G::spawnPointHoldTimePost, 2.0f},
    {"RemoveFlying", nullptr, &G::removeFlying, false},
    {"RemoveBlocked", nullptr, &G::removeBlocked, false},
    {"RemoveUnattached", nullptr, &G::removeUnattached, false},
    {"CanBeObjectiveTarget", nullptr, &G::canBeObjectiveTarget, true},
    {"CanBeFlanked", nullptr, &G::canBeFlanked, false},
    {"ObjectiveGroup", nullptr, &G::objectiveGroup, ""},
    {"LootDefinition", nullptr, &G::lootDefinition, ""},
    {"IsLootCollected", nullptr, &G::isLootCollected, false},
    {"Pickup", "Table", &G::pickupTable, ""},
    {"Pickup", "Count", &G::pickupCount, 0.0f},
    {"StoreEditorName", nullptr, &G::storeEditorName, false},
    {"HitEffect", nullptr, &G::hitEffect, ""},
    {"DeathEffect", nullptr, &G::deathEffect, ""},
    {"HurtSound", nullptr, &G::hurtSound, ""},
    {"DeathSound", nullptr, &G::deathSound, ""},
    {"ActivateSound", nullptr, &G::activateSound, ""},
    {"DeactivateSound", nullptr, &G::deactivateSound, ""},
    {"EnableSound", nullptr, &G::enableSound, ""},
    {"DisableSound", nullptr, &G::disableSound, ""},
    {"Trap", "Projectile", &G::trapProjectile, ""},
    {"Trap", "UpdateRoundDelay", &G::trapUpdateRoundDelay, 0},
    {"Trap", "UpdateRoundStart", &G::trapUpdateRoundStart, iVector2(0, 0)},
    {"Trap", "FocusRange", &G::trapFocusRange, 0.0f},
    {"Range", nullptr, &G::range, 0.0f},
};

DefinitionTable<GameObjectDefinition> g_table("GameObjectDefinitions", "GameObject", "Name",
                                              "Definitions/gameobjects.xml", 3);

// An "Inherit" of false on the element asks to drop what the template gave.
bool Inherits(const pugi::xml_node& element)
{
    // Absent counts as true, so a row adds to its template unless it says otherwise.
    return ReadAttributeBool(element, "Inherit", true);
}

// A present element replaces the list; there is no "Inherit".
void ReadReplacingEventList(const pugi::xml_node& row, const char* name, std::vector<EventDefinition>& events)
{
    const pugi::xml_node element = row.child(name);
    if (!element)
        return;
    // Cleared only once the element is known to exist: a row without it keeps the template's
    // events, while an element with no events in it leaves the list empty.
    events.clear();
    AppendEvents(element, events);
}

// Adds the row's modifier names to those already held. If the template gave "a" and the row gives
// "b", both remain; with "Inherit" false only "b" does. A name given twice is held once, since
// this is a set.
void ReadImmunities(const pugi::xml_node& element, std::unordered_set<std::string>& immuneTo)
{
    if (!element)
        return;
    if (!Inherits(element))
        immuneTo.clear();
    // For an element without text pugixml returns an empty string, not null, so a std::string can
    // be built from it.
    for (const pugi::xml_node modifier : element.children("Modifier"))
        immuneTo.insert(modifier.text().get());
}

// Merges by body part: an entry overwrites an earlier one for the same part, whether that came
// from the template or from this row, and leaves the other parts alone. Entries that name no body
// part are skipped.
void ReadDebrisReplacements(const pugi::xml_node& element,
                            std::unordered_map<const_string_ref, const_string_ref>& replacements)
{
    if (!element)
        return;
    if (!Inherits(element))
        replacements.clear();
    for (const pugi::xml_node entry : element.children("DebrisReplacement")) {
        const const_string_ref bodyPart = ReadAttributeName(entry, "BodyPart", const_string_ref());
        if (!bodyPart.empty())
            replacements[bodyPart] = const_string_ref(entry.text().get());
    }
}

// Adds the row's triggers behind the inherited ones, then sorts the whole list by falling health.
// With an inherited trigger at 0.5 and new ones at 0.5 and 0.75, the result is 0.75, the inherited
// 0.5, then the new 0.5.
void ReadHitpointTriggers(const pugi::xml_node& element,
                          std::vector<GameObjectDefinition::HitpointTrigger>& triggers)
{
    if (!element)
        return;
    if (!Inherits(element))
        triggers.clear();
    for (const pugi::xml_node trigger : element.children("Trigger")) {
        // The reference holds only until the next emplace_back, which may move the elements, so
        // the trigger is filled within this pass.
        GameObjectDefinition::HitpointTrigger& added = triggers.emplace_back();
        added.health = GetRequiredAttributeFloat(trigger, "Health");
        AppendEvents(trigger, added.events);
    }
    // Stable, so that triggers of equal health fire in the order the file gives them on every build.
    std::stable_sort(triggers.begin(), triggers.end(),
                     [](const auto& a, const auto& b) { return a.health > b.health; });
}

} // namespace

// Puts the table's defaults over the zero values of the member declarations, for example true for
// canBeObjectiveTarget and -1 for turnsAlive. Parse does not repeat this, so values from a
// template are not reset by it. Members outside the table, such as hitPoints with its 1, keep
// their own initialisers.
GameObjectDefinition::GameObjectDefinition()
{
    SetFieldDefaults<GameObjectDefinition>(*this, kFields);
}

// The reference is not const, so callers can change the table through it.
DefinitionTable<GameObjectDefinition>& GameObjectDefinition::GetTable()
{
    return g_table;
}

std::span<const GameObjectDefinition::Field> GameObjectDefinition::GetFields()
{
    return kFields;
}

void GameObjectDefinition::Parse(const pugi::xml_node& row)
{
    ReadFields<GameObjectDefinition>(row, kFields, *this);
    // Read by hand because one element fills two members, the list and the single value, while a
    // field entry points to just one.
    ReadChildIntList(row, "HitPoints", hitPointsList, &hitPoints);
    // There is no presence check here or on the next line: a missing element passes a null node,
    // which both Parse methods have to accept.
    visuals.Parse(row.child("Visuals"));
    constantSound.Parse(row.child("ConstantSound"));
    ReadImmunities(row.child("ImmuneTo"), immuneTo);
    ReadDebrisReplacements(row.child("DebrisReplacements"), debrisReplacements);
    // Never emptied by a row: a template's or an overridden row's entries stay.
    for (const pugi::xml_node element : row.children("Attachment"))
        attachments.push_back({ReadAttributeName(element, "Name", {}), ReadAttributeName(element, "Bone", {}),
                               2, ReadAttributeName(element, "DrawBehindPart", {}),
                               const_string_ref(element.text().get()),
                               ReadAttributeFloat(element, "Depth", 0.0f)});
    // Child objects also accumulate, with the template's before this row's own. One that does not
    // set "SpawnAtStart" gets false.
    for (const pugi::xml_node element : row.children("ChildObject"))
        childObjects.push_back({ReadAttributeName(element, "Definition", {}),
                                ReadAttributeName(element, "Bone", {}),
                                ReadAttributeBool(element, "SpawnAtStart", false)});
    ReadHitpointTriggers(row.child("HitpointTriggers"), hitpointTriggers);
    // These two lists are not merged: a row that gives the element and still wants the template's
    // events has to repeat them.
    ReadReplacingEventList(row, "OnAlertTriggers", onAlertTriggers);
    ReadReplacingEventList(row, "OnDeathTriggers", onDeathTriggers);
}

} // namespace vek
