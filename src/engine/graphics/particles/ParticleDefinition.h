#pragma once

#include "engine/foundation/math/Curve.h"
#include "engine/foundation/color/KeyframeTrack.h"
#include "engine/foundation/math/fpVector2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {

// What a parameter curve is evaluated at.
enum ParticleCurveArgType : int32_t
{
    kParticleArgLife = 0,    // age / life, 0..1
    kParticleArgEmitter = 1, // elapsed / Duration within the current loop, 0..1
    kParticleArgTime = 2,    // seconds since the emitter started
};

struct ParticleCurve
{
    ParticleCurveArgType arg = kParticleArgLife;
    Curve curve;
};

// (Base + r) x curve1(arg1) x curve2(arg2), r uniform in [-Spread, Spread] when Spread is not 0.
struct ParticleParameter
{
    float base = 0.0f;
    float spread = 0.0f;
    std::vector<ParticleCurve> curves;

    // r is the random offset already drawn; args are indexed by ParticleCurveArgType.
    float Evaluate(float r, const std::array<float, 3>& args) const
    {
        float value = base + r;
        for (const ParticleCurve& c : curves)
            value *= c.curve.Evaluate(args[c.arg]);
        return value;
    }
};

enum ParticleShapeType : int32_t
{
    kParticleShapePoint = 0,
    kParticleShapeBox = 1,
    kParticleShapeCircle = 2,
    kParticleShapeRing = 3,
};

struct ParticleEmitterDefinition
{
    std::string name;
    std::string texture;
    fpVector2 pivot{0.5f, 0.5f};
    float delay = 0.0f;
    float duration = 0.0f;
    bool loop = false;
    int32_t burst = 0;
    int32_t maxParticles = 256;
    ParticleShapeType shape = kParticleShapePoint;
    float width = 0.0f;
    float height = 0.0f;
    float radius = 0.0f;
    fpVector2 offset;
    // Particles follow later changes of the spawn offset.
    bool emitterSpace = false;
    bool alignToVelocity = false;

    ParticleParameter rate;
    ParticleParameter life;
    ParticleParameter speed;
    ParticleParameter direction;
    ParticleParameter rotation;
    ParticleParameter spin;
    ParticleParameter size;
    ParticleParameter stretch;
    ParticleParameter gravity;
    ParticleParameter drag;
    ParticleParameter opacity;
    // Premultiplied by the effect's blend mode at load; no keys is white.
    KeyframeTrack gradient;
};

struct ParticleChildDefinition
{
    std::string effect;
    float delay = 0.0f;
    fpVector2 offset;
};

struct ParticleEffectDefinition
{
    std::string name;
    int32_t blendMode = 1;
    int32_t qualityLevel = 0;
    std::vector<ParticleEmitterDefinition> emitters;
    std::vector<ParticleChildDefinition> children;
    int32_t line = 0;
};

} // namespace vek
