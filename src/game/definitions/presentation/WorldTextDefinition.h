#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

// A floating text of the battle, such as a damage number: font, icon, motion, colour, scale, fade and
// spawn spacing ("Definitions/worldtexts.xml", stage 3).
class WorldTextDefinition : public DefinitionBase_AutoDecl<WorldTextDefinition>
{
public:
    WorldTextDefinition();

    static const DefinitionTable<WorldTextDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref Font;
    const_string_ref TextStringId;
    const_string_ref Icon;
    bool IconCenter = false;
    bool AttachToEntity = false;      // the text follows its entity
    fpVector2 Velocity{0.0f, -60.0f}; // pixels per second; y grows downwards
    Color4 Color = Color4White();
    float Scale = 1.0f;
    float ScaleStart = 1.0f;
    float ScaleTime = 0.0f;
    float Fade = 0.8f;
    float FadeDelay = 1.0f;
    float PopTime = 0.0f;
    float SpawnDelay = 0.5f;
    float IgnoreWhenOver = 0.5f;
    fpVector2 Offset{0.0f, 0.0f};
    float PushApartDistance = 0.0f;
};

} // namespace vek
