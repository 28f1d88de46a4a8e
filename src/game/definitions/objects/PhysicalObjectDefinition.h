#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/presentation/VisualRig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// A loose thing of a battle that physics moves: debris, body parts, props ("Definitions/physicalobjects.xml",
// stage 3).
class PhysicalObjectDefinition : public DefinitionBase_AutoDecl<PhysicalObjectDefinition>
{
public:
    struct Rope
    {
        std::string texture;
        fpVector2 attach{0.0f, 0.0f};
    };

    static const DefinitionTable<PhysicalObjectDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    float density = 0.0f;
    float friction = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float restitution = 0.0f;
    float gravityFactor = 1.0f;
    fpRect collisionBox{};
    VisualRig visuals;
    uint32_t collisionType = kObjectKindDebris;    // ObjectKind bits: what the body is
    uint32_t collideAgainst = kObjectKindInterior; // ObjectKind bits
    std::string collisionSound;                    // a sound cue
    fpVector2 impulseThreshold{10.0f, 20.0f};
    float speedThreshold = 10.0f;
    float collisionSoundCooldown = 0.2f; // seconds
    std::string replacementWhenStill;    // what it turns into at rest
    bool continuousCollisionDetection = false;
    std::vector<Rope> ropes; // a row's follow its template's
    float fadeTime = 0.0f;
    float fadeDelay = 0.0f;
    float hitForceFactor = 0.0f;
    float hitForceUpConstant = 0.0f;
};

} // namespace vek
