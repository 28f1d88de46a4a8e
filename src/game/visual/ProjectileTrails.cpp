/*
 * Lays ribbon trails behind projectiles, ages them and writes them out as quads. Feed makes a
 * projectile's trails on its first call, then appends points from the recorded path and on towards
 * the visual's position. Update ages the points of every listed trail and drops the old ones from
 * the front, so a trail runs from its oldest point to its newest. The draw methods share one strip
 * builder for two batch types. Each trail is held both by its visual and by m_trails, so it can
 * fade out after the visual is gone.
 */
#include "game/visual/ProjectileTrails.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/RepeatTexture.h"
#include "game/visual/VisualProjectile.h"
#include "game/world/entities/Projectile.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// Path points closer than this to the last trail point add nothing.
constexpr float kMinStepSquared = 16.0f;
// A jump longer than this many spacings is filled with in-between points.
constexpr float kFillThreshold = 1.75f;
// Below this speed an in-between point gets no extra age.
constexpr float kSlowSpeed = 0.1f;
// Turns with a cosine above this stay joined and fade as they sharpen.
constexpr float kJoinedTurn = 0.71f;
// At or below this cosine, the two sides of a turn each end square to their own segment.
constexpr float kBrokenTurn = 0.61f;

// Numbers environments from 1 in table order, as 0 stands for no name or an unknown one. The
// result is a single byte, so 255 is the highest number that fits.
uint8_t EnvironmentNumber(const_string_ref name)
{
    if (name.empty())
        return 0;
    const auto& environments = EnvironmentDefinition::GetTable().GetDefinitions();
    for (size_t i = 0; i < environments.size(); ++i)
        if (environments[i]->GetName() == name)
            return static_cast<uint8_t>(i + 1);
    return 0;
}

void Warn(const std::string& text)
{
    LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, text);
}

// The two vertices across the ribbon at one trail point; two neighbouring edges make a quad.
struct Edge
{
    CommonBatchVertexFormat first;
    CommonBatchVertexFormat second;
};

// Builds the cross-section at a point, square to direction. The point's width is laid off to both
// sides, so the ribbon is twice that wide. k scales the alpha on top of the age fade, and 0 makes
// the edge fully transparent.
Edge MakeEdge(const VisualTrail& trail, const TrailPoint& point, const fpVector2& direction, float k)
{
    const TrailDefinition& definition = *trail.definition;
    float fade = 1.0f;
    // With a LifeTime of 1 and a FadeOutTime of 0.4, an age of 0.8 gives (1 - 0.8) / 0.4 = 0.5. A
    // FadeInTime of 0 is never divided by, since no age from 0 up is below it.
    if (point.age < definition.FadeInTime)
        fade = point.age / definition.FadeInTime;
    else if (point.age > definition.LifeTime - definition.FadeOutTime && definition.FadeOutTime > 0.0f)
        fade = (definition.LifeTime - point.age) / definition.FadeOutTime;
    Color4 colour = definition.Color;
    colour.a *= fade * k;
    const uint32_t packed = Color4::ToPackedPremultiplied(colour);
    const float texelHeight = trail.texture.physical ? trail.texture.physical->inverseHeight : 0.0f;
    const fpRect& region = trail.texture.region;
    const fpVector2 side(direction.y * point.width, -direction.x * point.width);
    Edge edge;
    edge.first = {point.position.x + side.x, point.position.y + side.y, 0.0f, packed, point.u,
                  region.y * texelHeight};
    edge.second = {point.position.x - side.x,    point.position.y - side.y, 0.0f, packed, point.u,
                   region.Bottom() * texelHeight};
    return edge;
}

// The two overloads let one strip template fill both vertex formats; this one has no place for the
// second colour and drops it.
void WriteVertex(CommonBatchVertexFormat& out, const CommonBatchVertexFormat& in, uint32_t)
{
    out = in;
}

void WriteVertex(LightOverlayVertex& out, const CommonBatchVertexFormat& in, uint32_t colour2)
{
    out = {in.x, in.y, in.z, in.color, in.u, in.v, colour2};
}

template <typename Batch>
void EmitQuad(Batch& batch, const Texture& texture, const Edge& from, const Edge& to, uint32_t colour2)
{
    // A full batch loses the quad but counts it, and the strip carries on.
    if (batch.IsFull()) {
        batch.CountDroppedQuads(1);
        return;
    }
    auto& quad = batch.AllocateQuad(texture);
    WriteVertex(quad.vertices[0], from.first, colour2);
    WriteVertex(quad.vertices[1], from.second, colour2);
    WriteVertex(quad.vertices[2], to.first, colour2);
    WriteVertex(quad.vertices[3], to.second, colour2);
}

// Joins the points into quads, each sharing its starting edge with the one before unless the turn
// is too sharp. The first and last edges have k 0, so the ribbon fades in from nothing at both
// ends; with fewer than three points there would be no visible edge between them.
template <typename Batch> void DrawStrip(const VisualTrail& trail, Batch& batch, uint32_t colour2)
{
    batch.SetTexture(trail.texture);
    const std::vector<TrailPoint>& points = trail.points;
    if (points.size() < 3)
        return;
    Edge previous = MakeEdge(trail, points[0], Normalized(points[1].position - points[0].position), 0.0f);
    for (size_t m = 1; m + 1 < points.size(); ++m) {
        const TrailPoint& point = points[m];
        const fpVector2 in = Normalized(point.position - points[m - 1].position);
        const fpVector2 out = Normalized(points[m + 1].position - point.position);
        // Cosine of the angle between the incoming and outgoing segments: 1 is straight on, and
        // the joined limit lies near 45 degrees.
        const float turn = Dot(in, out);
        if (turn > kJoinedTurn) {
            // Opacity falls from 1 on a straight run to 0 at the limit; a turn of 0.855 gives
            // 0.145 / 0.29 = 0.5. Both branches therefore meet at alpha 0, without a jump as a
            // turn sharpens.
            const float k = std::clamp((turn - kJoinedTurn) / (1.0f - kJoinedTurn), 0.0f, 1.0f);
            const Edge edge = MakeEdge(trail, point, Normalized(in + out), k);
            EmitQuad(batch, trail.texture, previous, edge, colour2);
            previous = edge;
            continue;
        }
        // At the joined limit s is 1 and both edges lean along in + out, just as in the joined
        // case; a turn of 0.66 gives 0.5. The strip ends on one transparent edge and starts again
        // from another at the same point.
        const float s = std::clamp((turn - kBrokenTurn) / (kJoinedTurn - kBrokenTurn), 0.0f, 1.0f);
        EmitQuad(batch, trail.texture, previous, MakeEdge(trail, point, Normalized(in + out * s), 0.0f),
                 colour2);
        previous = MakeEdge(trail, point, Normalized(out + in * s), 0.0f);
    }
    const TrailPoint& last = points.back();
    const fpVector2 direction = Normalized(last.position - points[points.size() - 2].position);
    EmitQuad(batch, trail.texture, previous, MakeEdge(trail, last, direction, 0.0f), colour2);
}

} // namespace

void ProjectileTrails::MakeTrails(VisualProjectile& visual, const TextureHandler& textures)
{
    // Set before anything can fail, so a projectile without a definition or a usable trail is not
    // looked up again on each feed.
    visual.trailsMade = true;
    const std::shared_ptr<const ProjectileDefinition>& shot = visual.projectile->Definition;
    if (!shot)
        return;
    for (const const_string_ref& name : shot->Trails) {
        std::shared_ptr<const TrailDefinition> definition = TrailDefinition::GetTable().Find(name);
        // Feed divides by the spacing and walks in steps of it, so a trail without a positive,
        // finite one must not get that far.
        if (!definition || !HasUsableSpacing(*definition))
            continue;
        auto trail = std::make_shared<VisualTrail>();
        trail->texture = textures.FindTexture(std::string(definition->Texture.view()));
        if (trail->texture.IsEmpty())
            continue;
        ReportAtlasedRepeatTexture(trail->texture, "Trails");
        trail->definition = std::move(definition);
        trail->environment = EnvironmentNumber(trail->definition->Environment);
        visual.trails.push_back(trail);
        m_trails.push_back(std::move(trail));
    }
}

bool ProjectileTrails::HasUsableSpacing(const TrailDefinition& definition)
{
    const float spacing = definition.SegmentSpacing;
    if (std::isfinite(spacing) && spacing > 0.0f)
        return true;
    // The set remembers definitions by address, so the warning comes once for each, not once per
    // shot.
    if (m_reported.insert(&definition).second)
        Warn((boost::format(
                  "Trail '%1%' has the segment spacing %2%, which is not above 0, so it is not drawn") %
              definition.GetName().view() % spacing)
                 .str());
    return false;
}

// Brings each trail up to the projectile's travel time in two stages: first the recorded samples
// that are due, then evenly spaced points towards the visual's position. Both draw on one
// allowance per trail, and each trail ends the call with at least one point.
void ProjectileTrails::Feed(VisualProjectile& visual, const TextureHandler& textures, Random& random)
{
    if (!visual.trailsMade)
        MakeTrails(visual, textures);
    const Projectile& shot = *visual.projectile;
    const float now = shot.TravelTime;
    const float shotSpeed = shot.Velocity.Length();
    for (const std::shared_ptr<VisualTrail>& pointer : visual.trails) {
        VisualTrail& trail = *pointer;
        const float spacing = trail.definition->SegmentSpacing;
        size_t added = 0;
        auto push = [&](const fpVector2& position, float speed, float age) {
            AddTrailPoint(trail, position, speed, age, random);
            ++added;
        };
        // A run that would spend more than the feed's allowance starts the trail over at its end instead.
        auto fits = [&](size_t count, const fpVector2& end, float speed, float age) {
            if (added + count <= kMaxPointsPerFeed)
                return true;
            trail.points.clear();
            push(end, speed, age);
            return false;
        };
        const std::vector<Projectile::PathPoint>& path = shot.RecordedPath;
        for (; trail.nextSample < path.size(); ++trail.nextSample) {
            const Projectile::PathPoint& sample = path[trail.nextSample];
            // Samples ahead of the travel time wait for a later feed; nextSample keeps the place,
            // so none is used twice.
            if (sample.Time > now)
                break;
            const float speed = sample.Velocity.Length();
            const float age = now - sample.Time;
            if (trail.points.empty()) {
                push(sample.Position, speed, age);
                continue;
            }
            // A copy, because push can reallocate the points while the fill loop still measures
            // from here.
            const fpVector2 last = trail.points.back().position;
            const fpVector2 jump = sample.Position - last;
            if (jump.LengthSquared() <= kMinStepSquared)
                continue;
            const float distance = jump.Length();
            // With a spacing of 10, a jump of 32 is over 17.5 and becomes round(3.2) = 3 steps:
            // two in-between points and the sample itself. A jump of 17 stays a single step.
            const size_t steps =
                distance > kFillThreshold * spacing ? static_cast<size_t>(std::round(distance / spacing)) : 1;
            if (!fits(steps, sample.Position, speed, age))
                continue;
            for (size_t l = 1; l < steps; ++l) {
                const float fraction = static_cast<float>(l) / static_cast<float>(steps);
                // The projectile passed an in-between point earlier than the sample, so that point
                // is older. At a speed of 320, the first of three steps over 32 gets 32 * (2 / 3)
                // / 320, about 0.067 seconds more.
                const float extra = speed > kSlowSpeed ? distance * (1.0f - fraction) / speed : 0.0f;
                push(last + jump * fraction, speed, age + extra);
            }
            push(sample.Position, speed, age);
        }
        if (trail.points.empty())
            push(visual.position, shotSpeed, 0.0f);
        // The division truncates: 35 behind at a spacing of 10 asks for 3 points, and the last 5
        // are left for a later feed.
        const float behind = (visual.position - trail.points.back().position).Length();
        if (behind < spacing ||
            !fits(static_cast<size_t>(behind / spacing), visual.position, shotSpeed, 0.0f))
            continue;
        // The allowance also bounds the walk where rounding would step once more than the division said.
        for (fpVector2 last = trail.points.back().position;
             (visual.position - last).Length() >= spacing && added < kMaxPointsPerFeed;
             last = trail.points.back().position) {
            const fpVector2 step = last + Normalized(visual.position - last) * spacing;
            push(step, shotSpeed,
                 shotSpeed > kSlowSpeed ? (visual.position - step).Length() / shotSpeed : 0.0f);
        }
    }
}

void ProjectileTrails::AddTrailPoint(VisualTrail& trail, const fpVector2& position, float speed, float age,
                                     Random& random)
{
    const TrailDefinition& definition = *trail.definition;
    const float texelScale = trail.texture.physical ? trail.texture.physical->inverseWidth : 0.0f;
    TrailPoint point;
    point.position = position;
    point.velocity.x = random.RangeFloat(definition.VelocityMin.x, definition.VelocityMax.x);
    point.velocity.y = random.RangeFloat(definition.VelocityMin.y, definition.VelocityMax.y);
    point.age = age;
    point.width = definition.Width;
    point.widthChange = random.RangeFloat(definition.WidthDeltaMin, definition.WidthDeltaMax);
    // Continues the texture from the point before: 20 units on, with a UScale of 1 and a texture
    // 64 wide, u grows by 20 / 64 = 0.3125. The first point has nothing to continue from and takes
    // a random start.
    if (definition.UFromDistance && !trail.points.empty()) {
        const TrailPoint& previous = trail.points.back();
        point.u = previous.u + (position - previous.position).Length() * definition.UScale * texelScale;
    } else {
        point.u = random.RangeFloat(definition.UMin, definition.UMax) * texelScale;
    }
    point.uChange = (definition.UDeltaFromSpeed ? definition.UScale * speed : definition.UDelta) * texelScale;
    // Catches the point up on the age it was born with, by the same rates Update applies, so a
    // late point matches one that was there all along. This has to follow the choice of u and its
    // rate.
    point.width += point.widthChange * age;
    point.position += point.velocity * age;
    point.u += point.uChange * age;
    trail.points.push_back(point);
}

void ProjectileTrails::Update(float dt)
{
    for (const std::shared_ptr<VisualTrail>& pointer : m_trails) {
        VisualTrail& trail = *pointer;
        const TrailDefinition& definition = *trail.definition;
        const float texelScale = trail.texture.physical ? trail.texture.physical->inverseWidth : 0.0f;
        const float uLimit = trail.texture.region.width * texelScale;
        std::vector<TrailPoint>& points = trail.points;
        size_t dead = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            TrailPoint& point = points[i];
            point.age += dt;
            point.position += point.velocity * dt;
            point.width += point.widthChange * dt;
            point.u += point.uChange * dt;
            // With UClamp, a point goes once its newer neighbour has passed the region's right
            // edge; the neighbour's u is still the one from before this step.
            const bool clamped = definition.UClamp && i + 1 < points.size() && points[i + 1].u > uLimit;
            if (point.age > definition.LifeTime || clamped)
                dead = i + 1;
        }
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(dead));
    }
    // A new trail is not caught by this, as the Feed that makes it also gives it a point.
    std::erase_if(m_trails, [](const std::shared_ptr<VisualTrail>& trail) { return trail->points.empty(); });
}

void ProjectileTrails::DrawTrailStrip(const VisualTrail& trail, QuadBatch& batch)
{
    DrawStrip(trail, batch, 0);
}

void ProjectileTrails::DrawTrailRibbon(const VisualTrail& trail, LightOverlayBatch& batch)
{
    // The environment number travels in the top byte of the second colour; number 3 becomes
    // 0x03000000.
    DrawStrip(trail, batch, static_cast<uint32_t>(trail.environment) << 24);
}

} // namespace vek
