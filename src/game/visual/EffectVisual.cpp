/*
 * Carries a simulated effect's state into its particle effects once a frame and reports back to
 * it. Each particle entry of the definition has a slot of the same index, filled on start or
 * restart and emptied when its effect ends. Finished and Restart are written to the entity itself,
 * so this update is part of the effect's life and not only its picture.
 */
#include "game/visual/EffectVisual.h"

#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Effect.h"

#include <algorithm>
#include <string>

namespace vek {

void EffectVisual::Update(float dt, const fpVector2& offset, ParticleManager* particles,
                          std::optional<uint32_t> tint)
{
    Effect& effect = *entity;
    const EffectDefinition* definition = effect.Definition.get();
    const size_t count = definition ? definition->particleEffects.size() : 0;
    // Slots that remain keep their running effects; without a definition all of them are dropped.
    effects.resize(count);
    float left = position.x, top = position.y, right = position.x, bottom = position.y;
    const bool playing = effect.Playing;
    // The member active still holds last frame's state here, so this is true only in the frame
    // where playing ends.
    const bool stopAll = !playing && active;
    const bool create = playing && (!active || effect.Restart) && effect.RemovalState == 0;
    // With no particle entries, an effect that has a constant sound is not finished, so a sound
    // alone keeps it going.
    bool allFinished = count == 0 ? !definition || definition->constantSound.sound.empty() : true;
    for (size_t i = 0; i < count; ++i) {
        const EffectParticle& entry = definition->particleEffects[i];
        std::shared_ptr<ParticleEffect>& slot = effects[i];
        if (create && !entry.name.empty() && particles) {
            slot = particles->CreateEffect(std::string(entry.name.view()));
            if (slot)
                slot->GetSettings().gravityDirection = fpVector2(0.0f, 1.0f);
        }
        if (!slot)
            continue;
        ParticleEmitterSettings& emitter = slot->GetSettings();
        emitter.spawnOffset = position;
        slot->position = offset;
        emitter.stopped = effect.Stopped;
        if ((entry.flags & EffectParticle::kIgnoreRotation) == 0)
            emitter.angle = effect.Angle;
        if (tint)
            emitter.tint = *tint;
        slot->Update(dt);
        // A slot emptied here stays empty until the next start or restart.
        if (stopAll || slot->IsFinished()) {
            slot.reset();
            continue;
        }
        allFinished = false;
        const std::array<float, 4>& box = slot->GetBounds();
        // An effect without live particles has no box yet.
        if (box[0] > box[2])
            continue;
        left = std::min(left, box[0]);
        top = std::min(top, box[1]);
        right = std::max(right, box[2]);
        bottom = std::max(bottom, box[3]);
    }
    active = playing;
    effect.Finished = playing && allFinished;
    // The request is used up even when nothing was created, so it cannot trigger later.
    effect.Restart = false;
    // Relative to the position: at x = 100, a box from 80 to 130 gives x = -20 and width 50. The
    // position itself is always inside, and without any box the size is zero.
    bounds = fpRect(left - position.x, top - position.y, right - left, bottom - top);
}

} // namespace vek
