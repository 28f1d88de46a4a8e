#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/particles/ParticleDefinition.h"
#include "engine/graphics/textures/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class IQuadSink;
class ParticleDefinitionTable;

// What code sets on a running effect; one record per effect instance, read by all its emitters and
// children, so that one call acts on the whole effect.
struct ParticleEmitterSettings
{
    fpVector2 spawnOffset;
    fpVector2 gravityDirection{0.0f, 1.0f};
    // Radians, clockwise on screen.
    float angle = 0.0f;
    bool mirrored = false;
    // Suppresses Rate and Burst; live particles live out their time.
    bool stopped = false;
    float emissionRateFactor = 1.0f;
    // Packed premultiplied, red in the low byte.
    uint32_t tint = 0xFFFFFFFFu;
};

struct Particle
{
    fpVector2 position;
    fpVector2 velocity;
    float age = 0.0f;
    float life = 1.0f;
    float rotation = 0.0f;
    // Random offsets drawn at birth for the parameters evaluated each frame.
    float spinOffset = 0.0f;
    float sizeOffset = 0.0f;
    float stretchOffset = 0.0f;
    float gravityOffset = 0.0f;
    float dragOffset = 0.0f;
    float opacityOffset = 0.0f;
};

// A running particle effect: its emitters' particles in effect space and its child effects. Draws in
// blend mode 6 (premultiplied) into any quad sink. Main thread.
class ParticleEffect
{
public:
    // The game's particle quality level (2 until the game sets it from its setting); effects above it
    // neither update nor draw.
    static void SetQualityLevel(int32_t level);
    static int32_t GetQualityLevel();

    // No definition: an empty effect that never emits.
    using TextureMap = std::unordered_map<std::string, Texture>;

    ParticleEffect(const ParticleEffectDefinition* definition,
                   std::shared_ptr<const ParticleDefinitionTable> table,
                   std::shared_ptr<const TextureMap> textures, uint32_t seed);

    void Update(float dt);
    // At position + scale x particle position, sizes scaled.
    void Draw(IQuadSink& batch) const;
    // Particle positions through the matrix instead.
    void DrawTransformed(IQuadSink& batch, const fpMatrix4& matrix) const;
    // Every emitter past Delay + Duration and not looping, no live particle, every child finished.
    bool IsFinished() const;
    // Clears particles, bounds, timers and children.
    void Reset();
    // Binds the effect to its definition again and recreates its children.
    void Rebuild();

    ParticleEmitterSettings& GetSettings() { return *m_settings; }
    const ParticleEmitterSettings& GetSettings() const { return *m_settings; }
    const std::vector<Particle>& GetParticles(size_t emitter) const { return m_emitters[emitter].particles; }
    size_t GetEmitterCount() const { return m_emitters.size(); }
    size_t GetLiveParticleCount() const;
    // Shifts every live particle, the children's too, in effect space (a trail blown along by a flight).
    void MoveParticles(const fpVector2& delta);
    // min x, min y, max x, max y of the live particles' quads; min x is +infinity when there is none.
    const std::array<float, 4>& GetBounds() const { return m_bounds; }

    fpVector2 position;
    fpVector2 scale{1.0f, 1.0f};
    float depth = 0.0f;

private:
    struct EmitterState
    {
        float elapsed = 0.0f;
        float rateCarry = 0.0f;
        // A float, as a tiny duration makes more loops than an int holds.
        float loopsBurst = -1.0f;
        std::vector<Particle> particles;
    };
    struct ChildState
    {
        float delay = 0.0f;
        std::unique_ptr<ParticleEffect> effect;
    };

    void UpdateEmitter(const ParticleEmitterDefinition& definition, EmitterState& state, float dt);
    void Spawn(const ParticleEmitterDefinition& definition, EmitterState& state, int32_t count);
    // r of a parameter: uniform in [-spread, spread], 0 without spread.
    float Offset(float spread);
    // The particle's quad corners in drawing space (before any matrix).
    std::array<fpVector2, 4> Corners(const ParticleEmitterDefinition& definition, const EmitterState& state,
                                     const Particle& particle) const;
    uint32_t ColorOf(const ParticleEmitterDefinition& definition, const Particle& particle) const;
    void AddQuads(IQuadSink& batch, const fpMatrix4* matrix) const;
    // Children read their parent's settings and spawn at its spawn offset plus their own.
    void SetSharedSettings(std::shared_ptr<ParticleEmitterSettings> settings, const fpVector2& offset);
    bool IsActive() const;

    const ParticleEffectDefinition* m_definition;
    std::shared_ptr<const ParticleDefinitionTable> m_table;
    std::shared_ptr<const TextureMap> m_textures;
    std::shared_ptr<ParticleEmitterSettings> m_settings = std::make_shared<ParticleEmitterSettings>();
    fpVector2 m_childOffset;
    std::vector<EmitterState> m_emitters;
    std::vector<ChildState> m_children;
    std::array<float, 4> m_bounds;
    Random m_random;
};

} // namespace vek
