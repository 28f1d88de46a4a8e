/*
 * Holds the table of map looks and fills one look from its XML row, each single value falling back
 * to what the field held before, while the effect list is added to or replaced.
 */
#include "game/space/SpaceCharacterDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <numbers>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<SpaceCharacterDefinition> g_table("SpaceCharacterDefinitions", "SpaceCharacter", "Name",
                                                  "Definitions/space_characters.xml", 3);

// A full turn over 360, so that 90 degrees become about 1.571 radians.
constexpr float kRadiansPerDegree = 2.0f * std::numbers::pi_v<float> / 360.0f;

} // namespace

const DefinitionTable<SpaceCharacterDefinition>& SpaceCharacterDefinition::GetTable()
{
    return g_table;
}

void SpaceCharacterDefinition::Parse(const pugi::xml_node& row)
{
    const pugi::xml_node character = row.child("RigidCharacter");
    rigidCharacter = ReadChildName(row, "RigidCharacter", rigidCharacter);
    offset = ReadAttributeVector2(character, "Offset", offset);
    scale = ReadAttributeVector2(character, "Scale", scale);
    depth = ReadAttributeFloat(character, "Depth", depth);
    sprite = ReadChildName(row, "Sprite", sprite);
    // Without the element the effects stay untouched. With two effects already held and one
    // listed, the result is three, or just the one when "Inherit" is false.
    if (const pugi::xml_node list = row.child("Effects")) {
        if (!ReadAttributeBool(list, "Inherit", true))
            effects.clear();
        // The default rotation is 0 rather than an earlier value, since each listed effect is a
        // new entry.
        for (const pugi::xml_node effect : list.children("Effect"))
            effects.push_back({const_string_ref(effect.text().get()),
                               ReadAttributeFloat(effect, "Rotation", 0.0f) * kRadiansPerDegree});
    }
    missionInfoPosition = ReadChildVector2(row, "MissionInfoPosition", missionInfoPosition);
    reputationIconPosition = ReadChildVector2(row, "ReputationIconPosition", reputationIconPosition);
    reputationGatePosition = ReadChildVector2(row, "ReputationGatePosition", reputationGatePosition);
    pointerOffset = ReadChildVector2(row, "PointerOffset", pointerOffset);
    const pugi::xml_node hover = row.child("Hover");
    hoverMax = ReadAttributeFloat(hover, "Max", hoverMax);
    hoverSpeed = ReadAttributeFloat(hover, "Speed", hoverSpeed);
}

} // namespace vek
