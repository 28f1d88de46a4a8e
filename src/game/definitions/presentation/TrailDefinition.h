/*
 * Declares the settings of a trail, with initialisers that serve as the defaults of the XML
 * format. Parse uses the held values as fallbacks, so changing an initialiser changes every row
 * that neither states nor inherits that value.
 */
#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string_view>

namespace vek {

// The ribbon drawn behind a projectile ("Definitions/trails.xml", stage 3).
class TrailDefinition : public DefinitionBase_AutoDecl<TrailDefinition>
{
public:
    static const DefinitionTable<TrailDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref Texture;
    const_string_ref Environment;
    float SegmentSpacing = 10.0f;
    float LifeTime = 3.0f; // seconds
    Color4 Color = Color4White();
    float FadeInTime = 1.0f;
    float FadeOutTime = 1.0f;
    float Width = 15.0f;
    float WidthDeltaMin = 0.0f;
    float WidthDeltaMax = 0.0f;
    // Both bounds start at zero, so a row without "Velocity" and without an inherited one has no
    // velocity range.
    fpVector2 VelocityMin{0.0f, 0.0f};
    fpVector2 VelocityMax{0.0f, 0.0f};
    float UMin = 0.0f;
    float UMax = 0.0f;
    float UScale = 1.0f;
    float UDelta = 0.0f;
    bool UFromDistance = true;
    bool UDeltaFromSpeed = false;
    bool UClamp = false;
    bool IsLight = false;
    int32_t RenderPriority = 100000;
    // Holds the number that ParseBlendMode returns, stored as a plain integer.
    int32_t BlendMode = 1; // alpha
};

} // namespace vek
