#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

// What an actor plays when an animation frame marker of this name fires ("Definitions/frame_markers.xml",
// stage 3): one of its movement sounds, at most once per reset time, after skipping the first firings.
class AnimationMarkerDefinition : public DefinitionBase_AutoDecl<AnimationMarkerDefinition>
{
public:
    enum ActorPropertyType : int32_t
    {
        kWalkSound = 0,
        kClimbSound = 1,
    };

    static const DefinitionTable<AnimationMarkerDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    ActorPropertyType actorProperty = kWalkSound; // which of the actor's sounds plays
    float resetTime = 0.0f;                       // seconds
    int32_t frameSkipCount = 0;
    float minRepeatTime = 0.0f; // seconds
};

} // namespace vek
