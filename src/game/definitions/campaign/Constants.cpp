/*
 * Keeps one list that ties tunable values to their XML element or attribute, their member and
 * their default, and drives loading from it. The constructor walks the list to set the defaults,
 * and Parse walks it again to overwrite the members a row names. Both use std::visit on a member
 * pointer, so the member's own type picks the conversion and the reader. GetDefault hands out the
 * loaded row named "default", so it can be called only once the table's stage has loaded.
 */
#include "game/definitions/campaign/Constants.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/DefinitionReaders.h"

#include <array>

namespace vek {
namespace {

using C = Constants;

// The columns are the element, the attribute or null for the element's own text, the member, and
// the default. The default must hold the member's exact type, with text given as a plain literal,
// because std::get in the constructor throws std::bad_variant_access on a mismatch; hence
// int32_t(0) for a whole number and the f on floats. A new constant needs its member and one line
// here, and the constructor and Parse then pick it up.
const Constants::Field kFields[] = {
    {"PlayerFaction", nullptr, &C::playerFaction, "drifters"},
    {"Outset", "Start", &C::outsetStart, "start"},
    {"Outset", "SkipTutorial", &C::outsetSkipTutorial, "skip_tutorial"},
    {"ItemSellValue", nullptr, &C::itemSellValue, 0.5f},
    {"RareItemSellValue", nullptr, &C::rareItemSellValue, 0.125f},
    {"Captain", nullptr, &C::captain, "marlow"},
    {"SpaceShip", nullptr, &C::spaceShip, "player_ship"},
    {"PlayerShip", "Patchset", &C::playerShipPatchset, ""},
    {"PlayerShip", "Patch", &C::playerShipPatch, ""},
    {"PlayerShip", "Hull", &C::playerShipHull, ""},
    {"EvacShip", "Patchset", &C::evacShipPatchset, ""},
    {"EvacShip", "Patch", &C::evacShipPatch, ""},
    {"EvacShip", "Hull", &C::evacShipHull, ""},
    {"Music", "MainMenu", &C::mainMenuMusic, ""},
    {"Music", "Credits", &C::creditsMusic, ""},
    {"Music", "Loadout", &C::loadoutMusic, ""},
    {"Music", "MissionVictory", &C::missionVictoryMusic, ""},
    {"Music", "ConversationFactor", &C::musicConversationFactor, 1.0f},
    {"Music", "ConversationFadeTime", &C::musicConversationFadeTime, 0.0f},
    {"Music", "ConversationFadeDelay", &C::musicConversationFadeDelay, 0.0f},
    {"Music", "FadeIn", &C::musicFadeIn, 0.0f},
    {"Music", "FadeOut", &C::musicFadeOut, 0.0f},
    {"Music", "CombatIntroFade", &C::musicCombatIntroFade, 0.0f},
    {"Music", "CombatOutroFade", &C::musicCombatOutroFade, 0.0f},
    {"Music", "CombatOutroDelay", &C::musicCombatOutroDelay, 0.0f},
    {"Music", "OverrideFadeIn", &C::musicOverrideFadeIn, 0.0f},
    {"Music", "OverrideFadeOut", &C::musicOverrideFadeOut, 0.0f},
    {"Music", "OverrideConversationFactor", &C::musicOverrideConversationFactor, 1.0f},
    {"ConstantSoundsSpaceFactor", nullptr, &C::constantSoundsSpaceFactor, 0.3f},
    {"SpaceCameraSpeed", nullptr, &C::spaceCameraSpeed, 2100.0f},
    {"SpaceCameraMinMaxZoom", nullptr, &C::spaceCameraZoomRange, fpVector2(0.8f, 3.0f)},
    {"Camera", "Damping", &C::cameraDamping, 0.001f},
    {"Camera", "DampingRoaming", &C::cameraDampingRoaming, 0.001f},
    {"Camera", "HeightOffset", &C::cameraHeightOffset, 0.0f},
    {"Camera", "HeightOffsetRoaming", &C::cameraHeightOffsetRoaming, 0.0f},
    {"Camera", "TileChangeSpeedMultiplier", &C::tileChangeSpeedMultiplier, 1.0f},
    {"WaitBetweenRounds", nullptr, &C::waitBetweenRounds, 0.4f},
    {"WaitBetweenFactions", nullptr, &C::waitBetweenFactions, 0.4f},
    {"ConversationCameraTimeMin", nullptr, &C::conversationCameraTimeMin, 0.0f},
    {"ConversationCameraTimeMax", nullptr, &C::conversationCameraTimeMax, 0.0f},
    {"ConversationCameraDistanceMin", nullptr, &C::conversationCameraDistanceMin, 0.0f},
    {"ConversationCameraDistanceMax", nullptr, &C::conversationCameraDistanceMax, 0.0f},
    {"IntroCameraEnemySpeed", nullptr, &C::introCameraEnemySpeed, 2000.0f},
    {"IntroCameraReinforcementsSpeed", nullptr, &C::introCameraReinforcementsSpeed, 2000.0f},
    {"IntroCameraLingerTime", nullptr, &C::introCameraLingerTime, 0.5f},
    {"IntroCameraLingerTimeFinal", nullptr, &C::introCameraLingerTimeFinal, 0.8f},
    {"ProjectileCameraLingerTime", nullptr, &C::projectileCameraLingerTime, 1.0f},
    {"CameraLingerTimeHurt", nullptr, &C::cameraLingerTimeHurt, 1.0f},
    {"CameraLingerTimeKill", nullptr, &C::cameraLingerTimeKill, 1.0f},
    {"ActorEffectCameraSpeed", nullptr, &C::actorEffectCameraSpeed, 2000.0f},
    {"ActorEffectCameraLingerTime", nullptr, &C::actorEffectCameraLingerTime, 1.0f},
    {"VictoryCameraApproachTime", nullptr, &C::victoryCameraApproachTime, 0.0f},
    {"VictoryCameraZoom", nullptr, &C::victoryCameraZoom, 1.0f},
    {"VictoryMusicTime", nullptr, &C::victoryMusicTime, 0.0f},
    {"VictoryBannerTime", nullptr, &C::victoryBannerTime, 1.0f},
    {"VictoryFanfareTime", nullptr, &C::victoryFanfareTime, 1.5f},
    {"VictoryCompleteTime", nullptr, &C::victoryCompleteTime, 3.0f},
    {"TeleportCameraSpeed", nullptr, &C::teleportCameraSpeed, 2000.0f},
    {"TeleportCameraLingerTime", nullptr, &C::teleportCameraLingerTime, 1.0f},
    {"TrapCameraSpeed", nullptr, &C::trapCameraSpeed, 2000.0f},
    {"TrapCameraTriggerTime", nullptr, &C::trapCameraTriggerTime, 0.0f},
    {"TrapCameraLingerTime", nullptr, &C::trapCameraLingerTime, 1.5f},
    {"BulletTimeTimeFactor", nullptr, &C::bulletTimeTimeFactor, 0.3f},
    {"BulletTimeForcedTimeFactor", nullptr, &C::bulletTimeForcedTimeFactor, 0.1f},
    {"BulletTimeKillshotChance", nullptr, &C::bulletTimeKillshotChance, 0.5f},
    {"BulletTimeDurationMin", nullptr, &C::bulletTimeDurationMin, 1.0f},
    {"BulletTimeDurationMax", nullptr, &C::bulletTimeDurationMax, 2.0f},
    {"BulletTimeForcedExtraDuration", nullptr, &C::bulletTimeForcedExtraDuration, 2.0f},
    {"BulletTimeGlobalCooldown", nullptr, &C::bulletTimeGlobalCooldown, 60.0f},
    {"HatPickupCameraLingerTime", nullptr, &C::hatPickupCameraLingerTime, 1.5f},
    {"GrayedOut", "AmountNoActions", &C::grayedOutAmountNoActions, 0.4f},
    {"GrayedOut", "AmountIgnored", &C::grayedOutAmountIgnored, 0.75f},
    {"GrayedOut", "FadeSpeed", &C::grayedOutFadeSpeed, 3.2f},
    {"Minimap", "FowColor", &C::minimapFogColor, Color4(0.0f, 0.0f, 0.0f, 1.0f)},
    {"Difficulty", "DefaultVal", &C::defaultDifficulty, "Regular"},
    {"InventoryStartSize", nullptr, &C::inventoryStartSize, int32_t(0)},
    {"ShowMeleeMarkerOnRunDistance", nullptr, &C::showMeleeMarkerOnRunDistance, false},
};

// Has to stay above g_defaultRow, which is built from it: objects of one source file are
// initialized in the order of their definitions. The path is repeated there, so both change
// together.
DefinitionTable<Constants> g_table("Constants", "Settings", "Name", "Definitions/constants.xml", 2);
// Camera, simulators, sequences, menus and the space map all read this row.
const RequiredDefinition g_defaultRow(g_table, 2, "Definitions/constants.xml", "default");

// A field's value from its element's text or its attribute; the current value when that is absent.
template <class T> T ReadField(const pugi::xml_node& row, const Constants::Field& field, const T& current)
{
    // child() gives the first element of that name, so when a row has two "Music" elements, the
    // attributes of the second are not seen. A missing element gives a null node, whose attributes
    // count as absent.
    const pugi::xml_node element = row.child(field.element);
    // Only the branch for T is compiled, so each type needs readers just for itself. {"Outset",
    // "Start"} reads the attribute Start of <Outset>, while {"Captain", nullptr} reads the text of
    // <Captain>. The last branch takes whatever type is left, which is Color4 today; a new member
    // type needs its own branch above it, or it ends up at the color readers.
    if constexpr (std::is_same_v<T, const_string_ref>)
        return field.attribute ? ReadAttributeName(element, field.attribute, current)
                               : ReadChildName(row, field.element, current);
    else if constexpr (std::is_same_v<T, float>)
        return field.attribute ? ReadAttributeFloat(element, field.attribute, current)
                               : ReadChildFloat(row, field.element, current);
    else if constexpr (std::is_same_v<T, int32_t>)
        return field.attribute ? ReadAttributeInt(element, field.attribute, current)
                               : ReadChildInt(row, field.element, current);
    else if constexpr (std::is_same_v<T, bool>)
        return field.attribute ? ReadAttributeBool(element, field.attribute, current)
                               : ReadChildBool(row, field.element, current);
    else if constexpr (std::is_same_v<T, fpVector2>)
        return field.attribute ? ReadAttributeVector2(element, field.attribute, current)
                               : ReadChildVector2(row, field.element, current);
    else
        return field.attribute ? ReadAttributeColor4(element, field.attribute, current)
                               : ReadChildColor4(row, field.element, current);
}

} // namespace

// Gives a new object its defaults from kFields, so that Parse has a sensible value to keep for
// whatever a row leaves out.
Constants::Constants()
{
    for (const Field& field : kFields) {
        // The visit calls the lambda with the member pointer in its real type. this->*member is an
        // lvalue, so decltype yields a reference, which must be stripped before T can be compared
        // or passed to std::get.
        std::visit(
            [this, &field](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                // Text defaults are stored as const char*, not as const_string_ref, so they are
                // fetched under that type and converted here. Other types match directly: for
                // itemSellValue T is float, and std::get<float> yields 0.5.
                if constexpr (std::is_same_v<T, const_string_ref>)
                    this->*member = const_string_ref(std::get<const char*>(field.defaultValue));
                else
                    this->*member = std::get<T>(field.defaultValue);
            },
            field.member);
    }
}

DefinitionTable<Constants>& Constants::GetTable()
{
    return g_table;
}

// The span views the static list itself, so it stays valid for the whole run and shows the fields
// in the order written there.
std::span<const Constants::Field> Constants::GetFields()
{
    return kFields;
}

// Looks the row up anew on each call and returns a reference to it, not a copy. The reference
// relies on the table keeping the row, so it should not be held across a reload of the table.
const Constants& Constants::GetDefault()
{
    const Constants* row = g_table.Find("default").get();
    // Stands before the dereference so that a missing row is reported by file and name. The name
    // must match the one given to g_defaultRow.
    VEK_CHECK(row != nullptr, "Definitions/constants.xml has no \"default\" row");
    return *row;
}

// Goes through the same list as the constructor, so a field cannot have a default there and be
// forgotten here.
void Constants::Parse(const pugi::xml_node& row)
{
    // The member's present value is passed in as the fallback and written back. A row without
    // <SpaceCameraSpeed> therefore stays at 2100 from the constructor, or at the template's value
    // if that set another.
    for (const Field& field : kFields)
        std::visit([&](auto member) { this->*member = ReadField(row, field, this->*member); }, field.member);
}

} // namespace vek
