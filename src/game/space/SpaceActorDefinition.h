#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// How a ship on the space map moves and turns ("Definitions/space_actors.xml", stage 3).
class SpaceActorDefinition : public DefinitionBase_AutoDecl<SpaceActorDefinition>
{
public:
    static const DefinitionTable<SpaceActorDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The SpaceCharacterDefinition that draws the actor.
    const_string_ref character;
    // Smoothing rate of the drawn position, per second.
    float maxSpeed = 0.0f;
    // Kept as read; no movement uses them.
    float acceleration = 0.0f;
    float deceleration = 0.0f;
    // Turning rate, per second.
    float rotationSpeed = 0.0f;
    // Largest tilt of the heading either way, in degrees as read.
    float rotationMax = 0.0f;
};

} // namespace vek
