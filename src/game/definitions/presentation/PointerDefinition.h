#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

// What points the player at a goal: the bouncing arrow, the crosshair, the minimap mark and the sound
// ("Definitions/pointers.xml", stage 3).
class PointerDefinition : public DefinitionBase_AutoDecl<PointerDefinition>
{
public:
    static const DefinitionTable<PointerDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref Arrow;
    float BounceAmount = 25.0f;
    const_string_ref Crosshair;
    fpVector2 CrosshairOffset{0.0f, 0.0f};
    const_string_ref Minimap;
    const_string_ref Sound;
    float ScaleStart = 10.0f;
    float ScaleDownSpeed = 25.0f;
    float ScaleBounceSpeed = 0.4f;
    float ScaleMin = 0.8f;
    float ScaleHeight = 0.0f;
    float BounceHeight = 0.0f;
    float BounceScale = 0.0f;
    float BounceRate = 1.0f;
    float ViewportInflation = -20.0f;
    int32_t Priority = 0;
};

} // namespace vek
