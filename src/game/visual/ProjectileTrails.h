#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/visual/VisualTrail.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace vek {

class LightOverlayBatch;
class QuadBatch;
class Random;
class TextureHandler;
class TrailDefinition;
struct VisualProjectile;

// The renderer's trails in creation order: made for a projectile at its first feed, fed from the path its
// simulation recorded, aged every frame and dropped once their last point has expired. Main thread.
class ProjectileTrails
{
public:
    // A jump that would add more points than this in one feed starts the trail afresh instead.
    static constexpr size_t kMaxPointsPerFeed = 256;

    // Makes the projectile's trails on first use (from the texture cache only), then adds the points its
    // recorded path and its drawn position call for. Points draw from random.
    void Feed(VisualProjectile& visual, const TextureHandler& textures, Random& random);
    // Appends a point, advanced at once by its age.
    static void AddTrailPoint(VisualTrail& trail, const fpVector2& position, float speed, float age,
                              Random& random);
    // Ages and moves every point; drops the expired ones, and the trails left empty.
    void Update(float dt);
    // The strip of quads, invisible at both ends, fading where it bends and broken at sharp turns. Nothing
    // for fewer than three points; quads that do not fit the batch are dropped.
    static void DrawTrailStrip(const VisualTrail& trail, QuadBatch& batch);
    // The same strip lit in the world, its colour2 the trail's environment in slot 0.
    static void DrawTrailRibbon(const VisualTrail& trail, LightOverlayBatch& batch);

    const std::vector<std::shared_ptr<VisualTrail>>& GetTrails() const { return m_trails; }

private:
    void MakeTrails(VisualProjectile& visual, const TextureHandler& textures);
    // False, logged once per definition, for a spacing that would never let the feed end.
    bool HasUsableSpacing(const TrailDefinition& definition);

    std::vector<std::shared_ptr<VisualTrail>> m_trails;
    std::unordered_set<const TrailDefinition*> m_reported;
};

} // namespace vek
