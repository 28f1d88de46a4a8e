// Arbitrary text as a ".pe" particle set: reading must either throw the reader's own error or give effects
// within the limits that run and draw without faults.
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleSetReader.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const vek::ParticleSetData set =
            vek::ReadParticleSet(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        if (set.effects.size() > vek::ParticleSetLimits::kMaxEffects)
            std::abort();
        vek::QuadBatch batch(64);
        for (const vek::ParticleEffectDefinition& definition : set.effects) {
            if (definition.emitters.size() > vek::ParticleSetLimits::kMaxEmitters)
                std::abort();
            // Children are left out: without the table they name nothing.
            vek::ParticleEffect effect(&definition, nullptr, nullptr, 3u);
            for (int frame = 0; frame < 4; ++frame)
                effect.Update(0.1f);
            effect.Draw(batch);
            batch.Reset();
        }
    } catch (const vek::AssetLoadError&) {
    }
    return 0;
}
