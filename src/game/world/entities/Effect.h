#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/world/entities/Entity.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class EffectDefinition;

// A visual effect in the battle, free or carried on an entity's rigid-character locator (entity type 7).
// The effect simulator starts, stops and toggles it on the named level events; the renderer runs its
// emitters.
class Effect : public Entity
{
public:
    Effect(std::shared_ptr<const EffectDefinition> definition, Random& random, float angle = 0.0f,
           float parameter = 0.0f);

    void Save(OutputArchive& out) const override;
    // An effect that waits for its start event comes back stopped.
    void Load(InputArchive& in) override;

    std::string StartEvent;
    std::string StopEvent;
    std::string ToggleEvent;
    uint32_t AttachedEntityId = 0; // 0: not attached
    const_string_ref AttachLocator;
    float Angle = 0.0f;
    float Parameter = 0.0f;
    fpVector2 Scale{1.0f, 1.0f};
    bool PlaysForGood = false;    // placed from level data with none of the three events
    bool PlacedFromLevel = false; // placed from level data at all
    bool Finished = false;        // set by the renderer once every emitter has ended
    bool Playing = true;          // cleared: the renderer stops the emitters
    bool Restart = false;         // the renderer rebuilds the emitters and clears it
    bool DetachFlags = false;     // handed to every emitter once detached from the carrier
    bool KeepWhenFinished = false;
    bool EmitterFlag = false; // read by the renderer for each emitter
    bool Cull = false;        // the renderer runs the emitters only near the view
    bool Stopped = false;     // the emitters make no new particles
    bool AlwaysShown = false; // drawn in front even in open space
    float Depth = 0.0f;
    const std::shared_ptr<const EffectDefinition> Definition;
};

} // namespace vek
