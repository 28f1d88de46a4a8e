/*
 * Loads the table that ties a frame marker's name to one of an actor's movement sounds and to its
 * timing limits. Parse overlays a row on the values already in the record.
 */
#include "game/definitions/presentation/AnimationMarkerDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/WordTable.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<AnimationMarkerDefinition> g_table("MarkerDefinitions", "MarkerDefinition", "Name",
                                                   "Definitions/frame_markers.xml", 3);

constexpr WordValue<AnimationMarkerDefinition::ActorPropertyType> kActorProperties[] = {
    {"WalkSound", AnimationMarkerDefinition::kWalkSound},
    {"ClimbSound", AnimationMarkerDefinition::kClimbSound},
};

} // namespace

const DefinitionTable<AnimationMarkerDefinition>& AnimationMarkerDefinition::GetTable()
{
    return g_table;
}

void AnimationMarkerDefinition::Parse(const pugi::xml_node& row)
{
    // A missing child reads as "", which isn't in the table, so it keeps the current value just as
    // an unknown word does; an inherited kClimbSound stays.
    actorProperty =
        LookUpWord<ActorPropertyType>(kActorProperties, row.child_value("ActorProperty"), actorProperty);
    resetTime = ReadChildFloat(row, "ResetTime", resetTime);
    frameSkipCount = ReadChildInt(row, "FrameSkipCount", frameSkipCount);
    minRepeatTime = ReadChildFloat(row, "MinRepeatTime", minRepeatTime);
}

} // namespace vek
