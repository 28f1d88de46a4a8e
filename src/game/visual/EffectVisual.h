#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vek {

class Effect;
class ParticleEffect;
class ParticleManager;

// An effect entity's record in the renderer: one particle effect slot per entry of its definition, made
// when it starts or restarts playing, emptied when it stops or its particles are done.
class EffectVisual : public PooledObjectThreadSafe
{
public:
    EffectVisual(Effect& effect, const fpVector2& at) : entity(&effect), position(at) {}

    // Runs the slots by dt with their emitters at position and the effects at offset; reports finished on
    // the entity while it plays and nothing is left, and clears its restart request. tint: the packed
    // premultiplied colour of the character the effect sits on.
    void Update(float dt, const fpVector2& offset, ParticleManager* particles, std::optional<uint32_t> tint);

    // Not owned; the record goes with the effect.
    Effect* entity;
    fpVector2 position;
    // Relative to position.
    fpRect bounds;
    std::vector<std::shared_ptr<ParticleEffect>> effects;
    bool active = false;
};

} // namespace vek
