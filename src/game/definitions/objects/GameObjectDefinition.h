#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/definitions/fields/DefinitionFields.h"
#include "game/definitions/encounters/EventDefinition.h"
#include "game/definitions/fields/SoundReference.h"
#include "game/definitions/presentation/VisualRig.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

// Every kind of object that stands in a battle besides the tiles ("Definitions/gameobjects.xml", stage 3),
// and the first half of every actor. The level generator, spawn and entity code read the fields directly.
// The plain values are in the field table (GetFields); the lists and records below it are read by hand.
class GameObjectDefinition : public DefinitionBase
{
public:
    using Field = DefinitionField<GameObjectDefinition>;

    // A part hung on the object's rigid character as an equipped visual.
    struct Attachment
    {
        const_string_ref name;
        const_string_ref bone;
        int32_t kind = 0; // 2 for every attachment a row gives
        const_string_ref drawBehindPart;
        const_string_ref character;
        float depth = 0.0f;
    };

    // An object spawned for this one and kept on one of its bones.
    struct ChildObject
    {
        const_string_ref definition; // a game object definition
        const_string_ref bone;
        bool spawnAtStart = false;
    };

    // Events that run once when the hit points fall to `health` (a fraction) or below.
    struct HitpointTrigger
    {
        std::vector<EventDefinition> events;
        float health = 0.0f;
    };

    GameObjectDefinition();

    static DefinitionTable<GameObjectDefinition>& GetTable();
    static std::span<const Field> GetFields();

    // Also reads the game-object half of an actor row.
    void Parse(const pugi::xml_node& row) override;

    int32_t specialType{};
    const_string_ref faction;
    uint32_t collisionType{}; // object kind mask
    const_string_ref material;
    const_string_ref armorType;
    const_string_ref armorChangeOnActivate;
    iRect interactArea{};
    bool interactInLadders{};
    int32_t interactPriority{};
    bool disabledRemovesCollision{};
    bool interactOneShot{};
    bool interactOnAlarm{};
    bool interactActive{};
    bool requireCenterOverlap{};
    const_string_ref interactDisplayName;
    uint32_t interactionType{}; // InteractionType mask
    int32_t objectFunction{};   // ObjectFunctionType
    bool tapToActivateAttack{};
    bool alwaysGlow{};
    bool glowWhenNear{};
    const_string_ref glowEffect;
    fpVector2 glowOffset{};
    fpRect collisionBox{};
    fpVector2 fixtureBoundsMargin{};
    fpVector2 tileAnchor{};
    iVector2 splatTileOffset{};
    fpVector2 pointerOffset{};
    int32_t directTowardEntrance{}; // FacingModeEnum
    int32_t directionMode{};        // DirectionModeEnum
    bool isFlying{};
    int32_t minFlyHeight{};
    int32_t hitPoints = 1;
    std::vector<int32_t> hitPointsList; // one per difficulty when given so
    int32_t hitPointsMin{};
    int32_t expReward{};
    bool canBeDirectKilled{};
    bool canTriggerKiller{};
    bool showDamageOnHit{};
    bool showDamageAtPosition{};
    bool showHealthAlways{};
    int32_t focusCameraOnHitPriority{};
    bool createDebrisOnDeath{};
    int32_t deathBulletTime{}; // BulletTimeModeEnum
    float bonusBulletTime{};
    float shakeOnDamageAmplitude{};
    float shakeOnDamageDuration{};
    const_string_ref healthTextureEmpty;
    const_string_ref healthTextureDamaged;
    const_string_ref healthTextureFilled;
    fpVector2 healthTextureOffset{};
    const_string_ref killSequenceMusic;
    const_string_ref killSequenceBanner;
    const_string_ref killSequenceBannerHeader;
    const_string_ref killSequenceBannerText;
    const_string_ref spawnOnDestruction;
    fpVector2 spawnOnDestructionDir{};
    int32_t turnsAlive{}; // -1: for ever
    float fadeTime{};
    float fadeDelay{};
    float fadeoutTime{};
    const_string_ref mapIcon;
    const_string_ref mapIconDisabled;
    bool mapIconHideWhenActive{};
    bool mapIconHideWhenDisabled{};
    bool mapIconStatic{};
    bool mapIconCenter{};
    bool mapIconAnchor{};
    bool mapIconRotate{};
    bool canHideQuestPointer{};
    bool canDebugSpawn{};
    const_string_ref spawnGroup;
    int32_t spawnWidth{};
    float spawnMinDepth{};
    float spawnCost{};
    float spawnPointHoldTime{};
    float spawnPointHoldTimePost{};
    bool removeFlying{};
    bool removeBlocked{};
    bool removeUnattached{};
    bool canBeObjectiveTarget{};
    bool canBeFlanked{};
    const_string_ref objectiveGroup;
    const_string_ref lootDefinition;
    bool isLootCollected{};
    const_string_ref pickupTable;
    float pickupCount{};
    bool storeEditorName{};
    const_string_ref hitEffect;
    const_string_ref deathEffect;
    const_string_ref hurtSound;
    const_string_ref deathSound;
    const_string_ref activateSound;
    const_string_ref deactivateSound;
    const_string_ref enableSound;
    const_string_ref disableSound;
    const_string_ref trapProjectile;
    int32_t trapUpdateRoundDelay{};
    iVector2 trapUpdateRoundStart{};
    float trapFocusRange{};
    float range{};

    SoundReference constantSound;
    VisualRig visuals;
    std::unordered_set<std::string> immuneTo;                                  // modifier definition names
    std::unordered_map<const_string_ref, const_string_ref> debrisReplacements; // body part to replacement
    std::vector<Attachment> attachments;
    std::vector<ChildObject> childObjects;
    std::vector<HitpointTrigger> hitpointTriggers; // highest health first
    std::vector<EventDefinition> onAlertTriggers;
    std::vector<EventDefinition> onDeathTriggers;
};

} // namespace vek
