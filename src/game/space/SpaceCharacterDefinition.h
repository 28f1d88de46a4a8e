#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

#include <vector>

namespace vek {

// How a node or a ship looks on the space map: its rigid character, particle effects, hovering and where
// its icons sit ("Definitions/space_characters.xml", stage 3). Positions are map units relative to the node.
class SpaceCharacterDefinition : public DefinitionBase_AutoDecl<SpaceCharacterDefinition>
{
public:
    struct Effect
    {
        const_string_ref name; // a particle effect
        float rotation = 0.0f; // radians; the XML gives degrees

        bool operator==(const Effect&) const = default;
    };

    static const DefinitionTable<SpaceCharacterDefinition>& GetTable();

    // "Effects" appends to the template's effects unless its "Inherit" is false.
    void Parse(const pugi::xml_node& row) override;

    const_string_ref rigidCharacter;
    fpVector2 offset;
    fpVector2 scale{1.0f, 1.0f};
    // Drawing order and parallax.
    float depth = 0.0f;
    // Kept as read; nothing on the map draws it.
    const_string_ref sprite;
    std::vector<Effect> effects;
    // Start of the row of reputation icons.
    fpVector2 missionInfoPosition;
    // The single reputation icon, and a gate's number.
    fpVector2 reputationIconPosition;
    fpVector2 reputationGatePosition;
    // Where a quest pointer sits.
    fpVector2 pointerOffset;
    // Amplitude of the vertical hovering, map units.
    float hoverMax = 0.0f;
    // Radians per second of running time.
    float hoverSpeed = 0.0f;
};

} // namespace vek
