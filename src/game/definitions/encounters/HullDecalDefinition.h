#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

// A decoration scattered along a ship's hull: its texture, the sides it may sit on, its rotation, scale
// and placement ranges and its collision ("Definitions/hull_decals.xml", stage 2).
class HullDecalDefinition : public DefinitionBase_AutoDecl<HullDecalDefinition>
{
public:
    static const DefinitionTable<HullDecalDefinition>& GetTable();

    // "AllowedDirections" is required; an absent "HugDirection" sets no direction, also over a template's.
    void Parse(const pugi::xml_node& row) override;

    const_string_ref texture;
    uint32_t allowedDirections = 0; // HullDirectionBits
    uint32_t hugDirection = 0;      // HullDirectionBits
    const_string_ref environment;
    float rotationMin = 0.0f;
    float rotationMax = 0.0f;
    float scaleMin = 1.0f;
    float scaleMax = 1.0f;
    fpVector2 origin{0.5f, 0.5f};
    uint32_t color = 0xffffffffu; // packed, red in the lowest byte
    float depth = 0.0f;
    int32_t priority = 0;
    int32_t maxAllowed = 0;
    float horizontalRangeMin = 0.0f;
    float horizontalRangeMax = 1.0f;
    float verticalRangeMin = 0.0f;
    float verticalRangeMax = 1.0f;
    fpVector2 collisionBoundsMin{0.0f, 0.0f};
    fpVector2 collisionBoundsMax{1.0f, 1.0f};
    bool sortBack = false;
    bool flipX = false;
    bool flipY = false;
    bool ignoreCollision = false;
    bool fillEdge = false;
    bool debugDrawExtra = false;
};

} // namespace vek
