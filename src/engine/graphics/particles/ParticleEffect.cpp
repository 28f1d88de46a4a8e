/*
 * Runs one particle effect: it spawns, moves and ages the particles of its emitters, then turns
 * them into coloured quads for a sink. Emitter states and the definition's emitters are paired by
 * index, so both lists must keep the same length and order. Update advances the particles and
 * recomputes the bounds; the draw calls are const and derive corners and colours from the state it
 * left. Children are whole effects built by Rebuild, which share the parent's settings record and
 * take over its position and scale in each update once their delay has run out.
 */
#include "engine/graphics/particles/ParticleEffect.h"

#include "engine/graphics/batches/IQuadSink.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/particles/ParticleDefinitionTable.h"
#include "engine/graphics/batches/QuadBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vek {

namespace {

// Definitions give angles in degrees, while particle state and the trigonometric calls use
// radians.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
// The level before the game's graphics hook follows its setting.
int32_t s_qualityLevel = 2;

// An inverted box that holds nothing: min(+inf, 5) and max(-inf, 5) both give 5, so the first
// corner sets the edges without a special case, and merging in an empty child changes nothing.
std::array<float, 4> EmptyBounds()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
}

// Per channel of two packed colours, as bytes: a x b / 255.
uint32_t MultiplyPacked(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    // A channel of 255 leaves the other colour's channel unchanged. The division truncates: 128 x
    // 128 gives 16384 / 255 = 64.
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu) / 255u) << shift;
    return out;
}

uint32_t ScalePacked(uint32_t color, float factor)
{
    const float f = std::clamp(factor, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= static_cast<uint32_t>(static_cast<float>((color >> shift) & 0xFFu) * f + 0.5f) << shift;
    return out;
}

} // namespace

void ParticleEffect::SetQualityLevel(int32_t level)
{
    s_qualityLevel = level;
}

int32_t ParticleEffect::GetQualityLevel()
{
    return s_qualityLevel;
}

// The definition is a raw pointer; shared ownership of the table it was looked up in keeps it
// valid for the effect's whole life. Rebuild draws from m_random, so it runs in the body, after
// the members are set.
ParticleEffect::ParticleEffect(const ParticleEffectDefinition* definition,
                               std::shared_ptr<const ParticleDefinitionTable> table,
                               std::shared_ptr<const TextureMap> textures, uint32_t seed)
    : m_definition(definition), m_table(std::move(table)), m_textures(std::move(textures)),
      m_bounds(EmptyBounds()), m_random(seed | 1u, seed ^ 0x9E3779B9u)
{
    Rebuild();
}

// Clears first, so a second call does not add the children twice. Settings, position and scale
// stay as they are. The build is recursive, as each child's constructor calls Rebuild in turn; a
// child name that is not found gives an empty effect.
void ParticleEffect::Rebuild()
{
    Reset();
    if (!m_definition)
        return;
    m_emitters.assign(m_definition->emitters.size(), EmitterState());
    for (const ParticleChildDefinition& child : m_definition->children) {
        const ParticleEffectDefinition* target = m_table ? m_table->FindEffect(child.effect) : nullptr;
        // Seeding children from the parent's generator lets one seed fix the random draws of the
        // whole tree. A later Rebuild continues the sequence and so hands out new seeds.
        auto effect = std::make_unique<ParticleEffect>(target, m_table, m_textures, m_random.NextUInt32());
        // The child was constructed with a settings record of its own; this swaps in the shared
        // one, for its own children too.
        effect->SetSharedSettings(m_settings, m_childOffset + child.offset);
        m_children.push_back({child.delay, std::move(effect)});
    }
}

// Keeps the emitter count, so the states still match the definition by index, and puts loopsBurst
// back to -1, so bursts fire again. The children are destroyed and come back only through Rebuild.
void ParticleEffect::Reset()
{
    m_emitters.assign(m_emitters.size(), EmitterState());
    m_children.clear();
    m_bounds = EmptyBounds();
}

void ParticleEffect::SetSharedSettings(std::shared_ptr<ParticleEmitterSettings> settings, const fpVector2& offset)
{
    m_settings = std::move(settings);
    m_childOffset = offset;
    for (ChildState& child : m_children)
        child.effect->SetSharedSettings(m_settings, offset + (child.effect->m_childOffset - m_childOffset));
}

bool ParticleEffect::IsActive() const
{
    return m_definition && m_definition->qualityLevel <= s_qualityLevel;
}

float ParticleEffect::Offset(float spread)
{
    return spread != 0.0f ? m_random.RangeFloat(-spread, spread) : 0.0f;
}

void ParticleEffect::Update(float dt)
{
    if (!IsActive())
        return;
    for (size_t i = 0; i < m_emitters.size(); ++i)
        UpdateEmitter(m_definition->emitters[i], m_emitters[i], dt);
    // Rebuilt from nothing after the emitters have run, so that particles that moved or died do
    // not keep the old box large.
    m_bounds = EmptyBounds();
    for (size_t i = 0; i < m_emitters.size(); ++i)
        for (const Particle& particle : m_emitters[i].particles)
            for (const fpVector2& corner : Corners(m_definition->emitters[i], m_emitters[i], particle)) {
                m_bounds[0] = std::min(m_bounds[0], corner.x);
                m_bounds[1] = std::min(m_bounds[1], corner.y);
                m_bounds[2] = std::max(m_bounds[2], corner.x);
                m_bounds[3] = std::max(m_bounds[3], corner.y);
            }
    for (ChildState& child : m_children) {
        // The child starts in the update that brings its delay to 0 or below, and from then on the
        // delay is left alone.
        if (child.delay > 0.0f) {
            child.delay -= dt;
            if (child.delay > 0.0f)
                continue;
        }
        child.effect->position = position;
        child.effect->scale = scale;
        child.effect->Update(dt);
        const std::array<float, 4>& b = child.effect->GetBounds();
        m_bounds = {std::min(m_bounds[0], b[0]), std::min(m_bounds[1], b[1]), std::max(m_bounds[2], b[2]),
                    std::max(m_bounds[3], b[3])};
    }
}

// Emission comes before ageing, so a particle born in this call is already aged and moved by dt in
// it.
void ParticleEffect::UpdateEmitter(const ParticleEmitterDefinition& d, EmitterState& state, float dt)
{
    state.elapsed += dt;
    const float t = state.elapsed - d.delay;
    // Progress through the duration, from 0 to 1. With Duration 2 and t = 5, a looping emitter is
    // at fmod(5, 2) / 2 = 0.5 and a single run is clamped to 1. Without a duration it is 1.
    const float emitterArg =
        d.duration > 0.0f ? (d.loop ? std::fmod(std::max(t, 0.0f), d.duration) / d.duration
                                    : std::clamp(t / d.duration, 0.0f, 1.0f))
                          : 1.0f;
    // The order is particle life, emitter progress, seconds since the delay. Emission belongs to
    // no particle, so the life slot is 0.
    const std::array<float, 3> emitterArgs{0.0f, emitterArg, std::max(t, 0.0f)};
    if (t >= 0.0f && !m_settings->stopped) {
        // loopsBurst starts at -1, so loop 0 bursts too, and a non-looping emitter, whose index
        // stays 0, bursts once. With Duration 2, t = 4.5 lies in loop 2. The division relies on
        // the reader refusing a loop without a duration.
        const float loopIndex = d.loop ? std::floor(t / d.duration) : 0.0f;
        if (loopIndex != state.loopsBurst) {
            state.loopsBurst = loopIndex;
            Spawn(d, state, d.burst);
        }
        if (d.duration > 0.0f && (d.loop || t <= d.duration)) {
            const float rate = std::max(d.rate.Evaluate(Offset(d.rate.spread), emitterArgs), 0.0f);
            // Nothing past the cap could spawn, so nothing past it is owed: the count stays in range, and a
            // curve's overflow or NaN owes nothing at all.
            const float owed = state.rateCarry + rate * m_settings->emissionRateFactor * dt;
            state.rateCarry = owed > 0.0f ? std::min(owed, static_cast<float>(d.maxParticles)) : 0.0f;
            // Whole particles spawn now and the fraction waits, so low rates work at any frame
            // rate. Rate 10 with dt 0.25 owes 2.5: 2 spawn and 0.5 is carried, and the next update
            // owes 3.
            const int32_t count = static_cast<int32_t>(state.rateCarry);
            state.rateCarry -= static_cast<float>(count);
            Spawn(d, state, count);
        }
    }
    const fpVector2 gravity = m_settings->gravityDirection;
    // One pass both advances and removes particles. Expired ones leave before the division by
    // life, so the life argument stays below 1.
    std::erase_if(state.particles, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.life)
            return true;
        const std::array<float, 3> args{p.age / p.life, emitterArg, std::max(t, 0.0f)};
        p.rotation += d.spin.Evaluate(p.spinOffset, args) * kDegrees * dt;
        const float g = d.gravity.Evaluate(p.gravityOffset, args);
        // Velocity changes before position, so this step's gravity and drag already shape this
        // step's move.
        p.velocity = p.velocity + fpVector2(gravity.x * g * dt, gravity.y * g * dt);
        // Drag 2 with dt 0.25 keeps half the velocity. The floor of 0 matters for strong drag or
        // long steps: drag 10 would give -1.5 and throw the particle backwards.
        const float keep = std::max(0.0f, 1.0f - d.drag.Evaluate(p.dragOffset, args) * dt);
        p.velocity = fpVector2(p.velocity.x * keep, p.velocity.y * keep);
        p.position = p.position + fpVector2(p.velocity.x * dt, p.velocity.y * dt);
        return false;
    });
}

void ParticleEffect::Spawn(const ParticleEmitterDefinition& d, EmitterState& state, int32_t count)
{
    const ParticleEmitterSettings& s = *m_settings;
    const std::array<float, 3> birth{0.0f, 0.0f, 0.0f};
    // Only the room left under maxParticles is filled; with none left the loop does not run.
    count = std::min(count, d.maxParticles - static_cast<int32_t>(state.particles.size()));
    const float c = std::cos(s.angle), sn = std::sin(s.angle);
    // Mirrors before rotating; the other order would mirror the settings' angle as well.
    const auto turn = [&](fpVector2 v) {
        if (s.mirrored)
            v.x = -v.x;
        return fpVector2(v.x * c - v.y * sn, v.x * sn + v.y * c);
    };
    for (int32_t i = 0; i < count; ++i) {
        Particle p;
        // The floor keeps life above 0, since later steps divide the age by it.
        p.life = std::max(d.life.Evaluate(Offset(d.life.spread), birth), 1e-4f);
        fpVector2 area;
        if (d.shape == kParticleShapeBox) {
            area = fpVector2(m_random.RangeFloat(-0.5f, 0.5f) * d.width, m_random.RangeFloat(-0.5f, 0.5f) * d.height);
        } else if (d.shape == kParticleShapeCircle || d.shape == kParticleShapeRing) {
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, and the inner half holds a quarter of the area. Without it they would
            // crowd the centre.
            const float radius = d.shape == kParticleShapeRing ? d.radius : d.radius * std::sqrt(m_random.NextFloat());
            const float a = m_random.RangeFloat(0.0f, 2.0f * std::numbers::pi_v<float>);
            area = fpVector2(std::cos(a) * radius, std::sin(a) * radius);
        }
        // Effect-space particles take the spawn offset once, at birth, and stay behind when it
        // moves. Emitter-space ones leave it out here, and Corners adds the current offset, so
        // they follow it.
        const fpVector2 origin = d.emitterSpace ? fpVector2() : s.spawnOffset + m_childOffset;
        p.position = origin + turn(d.offset) + area;
        float direction = d.direction.Evaluate(Offset(d.direction.spread), birth);
        // Flips the horizontal part only: 30 degrees becomes 150, which negates the cosine and
        // keeps the sine.
        if (s.mirrored)
            direction = 180.0f - direction;
        const float heading = direction * kDegrees + s.angle;
        const float speed = d.speed.Evaluate(Offset(d.speed.spread), birth);
        p.velocity = fpVector2(std::cos(heading) * speed, std::sin(heading) * speed);
        p.rotation = d.rotation.Evaluate(Offset(d.rotation.spread), birth) * kDegrees;
        p.spinOffset = Offset(d.spin.spread);
        p.sizeOffset = Offset(d.size.spread);
        p.stretchOffset = Offset(d.stretch.spread);
        p.gravityOffset = Offset(d.gravity.spread);
        p.dragOffset = Offset(d.drag.spread);
        p.opacityOffset = Offset(d.opacity.spread);
        state.particles.push_back(p);
    }
}

std::array<fpVector2, 4> ParticleEffect::Corners(const ParticleEmitterDefinition& d, const EmitterState& state,
                                                 const Particle& p) const
{
    const float life = p.age / p.life;
    const float emitterArg = d.duration > 0.0f ? std::clamp((state.elapsed - d.delay) / d.duration, 0.0f, 1.0f) : 1.0f;
    const std::array<float, 3> args{life, emitterArg, std::max(state.elapsed - d.delay, 0.0f)};
    const float width = d.size.Evaluate(p.sizeOffset, args) * scale.x;
    // Stretch is a ratio to the already scaled width: size 16, scale.x 2 and stretch 0.5 give a
    // quad of 32 by 16.
    const float height = width * d.stretch.Evaluate(p.stretchOffset, args);
    const fpVector2 local = d.emitterSpace ? p.position + m_settings->spawnOffset + m_childOffset : p.position;
    const fpVector2 centre = position + fpVector2(scale.x * local.x, scale.y * local.y);
    const float angle = d.alignToVelocity ? std::atan2(p.velocity.y, p.velocity.x) + p.rotation : p.rotation;
    const float c = std::cos(angle), s = std::sin(angle);
    // The pivot is a fraction of the quad and the point it turns about: 0.5 of a width of 32 puts
    // the left edge at -16 and the right one at 16.
    const float left = -d.pivot.x * width, top = -d.pivot.y * height;
    std::array<fpVector2, 4> corners;
    // AddQuads copies these to the vertices by index and keeps the texture coordinates already
    // there, so the order must match the one WriteQuad uses.
    const fpVector2 points[4] = {{left, top}, {left, top + height}, {left + width, top}, {left + width, top + height}};
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + fpVector2(points[i].x * c - points[i].y * s, points[i].x * s + points[i].y * c);
    return corners;
}

uint32_t ParticleEffect::ColorOf(const ParticleEmitterDefinition& d, const Particle& p) const
{
    const float life = p.age / p.life;
    const float opacity = d.opacity.Evaluate(p.opacityOffset, {life, 0.0f, 0.0f});
    // The reader premultiplies the gradient and the tint is premultiplied too, so a plain product
    // per channel is right, and opacity then fades colour and alpha together.
    return ScalePacked(MultiplyPacked(d.gradient.Evaluate(life), m_settings->tint), opacity);
}

void ParticleEffect::AddQuads(IQuadSink& batch, const fpMatrix4* matrix) const
{
    if (!IsActive())
        return;
    for (size_t i = 0; i < m_emitters.size(); ++i) {
        const ParticleEmitterDefinition& d = m_definition->emitters[i];
        // Looked up once per emitter, as its particles share the texture. A missing map or name
        // gives an empty texture and the full 0..1 rectangle.
        const auto found = m_textures ? m_textures->find(d.texture) : TextureMap::const_iterator();
        const Texture texture = m_textures && found != m_textures->end() ? found->second : Texture();
        const fpRect uv = texture.IsEmpty() ? fpRect(0, 0, 1, 1)
                                            : TexelRectToUv(texture, fpRect(0, 0, texture.region.width,
                                                                             texture.region.height));
        for (const Particle& p : m_emitters[i].particles) {
            std::array<fpVector2, 4> corners = Corners(d, m_emitters[i], p);
            if (matrix)
                for (fpVector2& corner : corners)
                    corner = TransformPoint(*matrix, corner);
            CommonQuad quad;
            // Must come before the loop below, which replaces positions and colours and leaves the
            // rest of the quad as written here.
            WriteQuad(quad, uv, fpVector2(), fpVector2(), depth);
            const uint32_t color = ColorOf(d, p);
            for (int v = 0; v < 4; ++v) {
                quad.vertices[v].x = corners[v].x;
                quad.vertices[v].y = corners[v].y;
                quad.vertices[v].color = color;
            }
            batch.AddQuad(texture, quad);
        }
    }
    for (const ChildState& child : m_children)
        if (child.delay <= 0.0f)
            child.effect->AddQuads(batch, matrix);
}

void ParticleEffect::Draw(IQuadSink& batch) const
{
    AddQuads(batch, nullptr);
}

void ParticleEffect::DrawTransformed(IQuadSink& batch, const fpMatrix4& matrix) const
{
    AddQuads(batch, &matrix);
}

bool ParticleEffect::IsFinished() const
{
    if (m_definition) {
        for (size_t i = 0; i < m_emitters.size(); ++i) {
            const ParticleEmitterDefinition& d = m_definition->emitters[i];
            // With Delay 0.5 and Duration 2 the emitter counts as running until 2.5 seconds, and
            // after that until its last particle dies.
            if (d.loop || m_emitters[i].elapsed < d.delay + d.duration || !m_emitters[i].particles.empty())
                return false;
        }
    }
    // A child still waiting for its delay counts as unfinished. Without emitters or children the
    // result is true, which makes an empty effect finished at once.
    return std::all_of(m_children.begin(), m_children.end(),
                       [](const ChildState& child) { return child.delay <= 0.0f && child.effect->IsFinished(); });
}

size_t ParticleEffect::GetLiveParticleCount() const
{
    size_t count = 0;
    for (const EmitterState& state : m_emitters)
        count += state.particles.size();
    for (const ChildState& child : m_children)
        count += child.effect->GetLiveParticleCount();
    return count;
}

// The shift applies before scale, so a delta of 3 at scale 2 moves the drawing by 6. The bounds
// keep their values until the next Update.
void ParticleEffect::MoveParticles(const fpVector2& delta)
{
    for (EmitterState& state : m_emitters)
        for (Particle& particle : state.particles)
            particle.position = particle.position + delta;
    for (ChildState& child : m_children)
        child.effect->MoveParticles(delta);
}

} // namespace vek
