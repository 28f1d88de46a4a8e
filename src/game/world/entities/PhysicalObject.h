#pragma once

#include "engine/foundation/math/EasedCountdown.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/world/entities/Entity.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class PhysicalObjectDefinition;

// A loose thing that physics moves: debris, body parts, props (entity type 2). The raw records and the
// visual parameters are kept by the physics and rendering simulators.
class PhysicalObject : public Entity
{
public:
    PhysicalObject(std::shared_ptr<const PhysicalObjectDefinition> definition, Random& random);

    void Save(OutputArchive& out) const override;
    // Throws InputArchive::CorruptData; the object is not to be used after a throw.
    void Load(InputArchive& in) override;

    // Where a rope holds the object and where it hangs from, pixels.
    struct RopeEnds
    {
        fpVector2 lower;
        fpVector2 upper;
    };
    std::vector<RopeEnds> Ropes;
    // The shape it collides as, in pixels from its position; fewer than three points: its collision box.
    // Not saved.
    std::vector<fpVector2> Outline;
    // Set until its body is made, which checks whether it lies in a wall. Not saved.
    bool SpawnCheck = true;
    const_string_ref VisualName;
    fpVector2 VisualScale{1.0f, 1.0f};
    const_string_ref SecondVisualName;
    std::array<uint8_t, 48> VisualParameters{};
    int32_t RenderPriority = 0;
    std::vector<std::array<uint32_t, 2>> Entries;
    EasedCountdown FadeCountdown;
    bool SimFlag = true;
    bool HasReplacement = false; // it turns into another object at rest
    // On the physics clock; far back, so that the first knock sounds. Not saved: a loaded knock may sound.
    double LastImpactSoundTime = -1.0e9;
    const_string_ref SimName;
    // The object's own texture, drawn through Placement; empty for none.
    const_string_ref TextureName;
    // Four rows of three: the quad's placement before the body's turn and position.
    std::array<float, 12> Placement{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    // One per rope part of the definition: its start and end, pixels.
    std::vector<std::array<fpVector2, 2>> Segments;
    const std::shared_ptr<const PhysicalObjectDefinition> Definition;
};

} // namespace vek
