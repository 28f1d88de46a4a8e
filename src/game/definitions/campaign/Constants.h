#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <span>
#include <variant>

namespace vek {

// The game-wide tuning values ("Definitions/constants.xml", stage 2). The game reads the row named
// "default". Times are in seconds and speeds in pixels per second unless a name says otherwise. Every
// field's default and XML place is in the field table (Constants::GetFields), which also reads the rows.
class Constants : public DefinitionBase_AutoDecl<Constants>
{
public:
    // One field: where a row gives it and what a record holds when no row does.
    struct Field
    {
        using Member = std::variant<const_string_ref Constants::*, float Constants::*, int32_t Constants::*,
                                    bool Constants::*, fpVector2 Constants::*, Color4 Constants::*>;
        using Value = std::variant<const char*, float, int32_t, bool, fpVector2, Color4>;

        const char* element;
        const char* attribute; // nullptr: the element's text
        Member member;
        Value defaultValue;
    };

    Constants();

    static DefinitionTable<Constants>& GetTable();
    // In declaration order.
    static std::span<const Field> GetFields();
    // The "default" row; stage 2 fails to load without it. Valid for the whole run.
    static const Constants& GetDefault();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref playerFaction;
    const_string_ref outsetStart;
    const_string_ref outsetSkipTutorial;
    float itemSellValue;
    float rareItemSellValue;
    const_string_ref captain;
    const_string_ref spaceShip;
    const_string_ref playerShipPatchset;
    const_string_ref playerShipPatch;
    const_string_ref playerShipHull;
    const_string_ref evacShipPatchset;
    const_string_ref evacShipPatch;
    const_string_ref evacShipHull;
    const_string_ref mainMenuMusic;
    const_string_ref creditsMusic;
    const_string_ref loadoutMusic;
    const_string_ref missionVictoryMusic;
    float musicConversationFactor;
    float musicConversationFadeTime;
    float musicConversationFadeDelay;
    float musicFadeIn;
    float musicFadeOut;
    float musicCombatIntroFade;
    float musicCombatOutroFade;
    float musicCombatOutroDelay;
    float musicOverrideFadeIn;
    float musicOverrideFadeOut;
    float musicOverrideConversationFactor;
    float constantSoundsSpaceFactor;
    float spaceCameraSpeed;
    fpVector2 spaceCameraZoomRange; // minimum, maximum
    float cameraDamping;
    float cameraDampingRoaming;
    float cameraHeightOffset;
    float cameraHeightOffsetRoaming;
    float tileChangeSpeedMultiplier;
    float waitBetweenRounds;
    float waitBetweenFactions;
    float conversationCameraTimeMin;
    float conversationCameraTimeMax;
    float conversationCameraDistanceMin;
    float conversationCameraDistanceMax;
    float introCameraEnemySpeed;
    float introCameraReinforcementsSpeed;
    float introCameraLingerTime;
    float introCameraLingerTimeFinal;
    float projectileCameraLingerTime;
    float cameraLingerTimeHurt;
    float cameraLingerTimeKill;
    float actorEffectCameraSpeed;
    float actorEffectCameraLingerTime;
    float victoryCameraApproachTime;
    float victoryCameraZoom;
    float victoryMusicTime;
    float victoryBannerTime;
    float victoryFanfareTime;
    float victoryCompleteTime;
    float teleportCameraSpeed;
    float teleportCameraLingerTime;
    float trapCameraSpeed;
    float trapCameraTriggerTime;
    float trapCameraLingerTime;
    float bulletTimeTimeFactor;
    float bulletTimeForcedTimeFactor;
    float bulletTimeKillshotChance;
    float bulletTimeDurationMin;
    float bulletTimeDurationMax;
    float bulletTimeForcedExtraDuration;
    float bulletTimeGlobalCooldown;
    float hatPickupCameraLingerTime;
    float grayedOutAmountNoActions;
    float grayedOutAmountIgnored;
    float grayedOutFadeSpeed;
    Color4 minimapFogColor;
    const_string_ref defaultDifficulty;
    int32_t inventoryStartSize;
    bool showMeleeMarkerOnRunDistance;
};

} // namespace vek
