/*
 * Run waits while the ship rests, has Make create one effect per usable edge, and from then on
 * only advances those effects. Fade moves them to a second list and restarts the wait, and
 * UpdateFading plays that list out.
 */
#include "game/space/SpaceMapDirectionMarkers.h"

#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "game/space/SpaceMap.h"

#include <algorithm>
#include <cmath>

namespace vek {

void SpaceMapDirectionMarkers::Fade()
{
    m_fading.insert(m_fading.end(), m_markers.begin(), m_markers.end());
    m_markers.clear();
    m_timer = 0.0f;
}

void SpaceMapDirectionMarkers::Run(float dt, const SpaceMap& map, const SpaceMapNode& node, bool shipMoving,
                                   ParticleManager* particles)
{
    if (!node.revealed)
        return;
    if (m_timer < kDelay) {
        if (!shipMoving)
            m_timer += dt;
        // Tested again after the addition, so the call that reaches the delay goes straight on to
        // make the markers.
        if (m_timer < kDelay)
            return;
    }
    if (!m_markers.empty()) {
        for (const std::shared_ptr<ParticleEffect>& marker : m_markers)
            marker->Update(dt);
        return;
    }
    // If no edge qualifies the list stays empty and Make is tried again on the next call. Once one
    // marker exists, later reveals show only after a Fade.
    if (particles)
        Make(map, node, *particles);
}

void SpaceMapDirectionMarkers::Make(const SpaceMap& map, const SpaceMapNode& node, ParticleManager& particles)
{
    for (const SpaceMapEdge& edge : map.GetEdgesOf(node.id)) {
        const SpaceMapNode* other = map.GetOtherEnd(node, edge);
        if (!other || !other->revealed || (node.blocked && other->blocked))
            continue;
        const fpVector2 delta = other->position - node.position;
        const float length = std::hypot(delta.x, delta.y);
        // Also skips an edge from the node to itself, which would divide by zero below.
        if (length <= 0.0f)
            continue;
        const fpVector2 d(delta.x / length, delta.y / length);
        std::shared_ptr<ParticleEffect> marker = particles.CreateEffect(kEffect);
        // A delta of (40, 30) gives d = (0.8, 0.6) and moves the marker by (24, 18); a delta of
        // (30, 40) leaves it on the node.
        marker->position =
            std::fabs(d.x) > std::fabs(d.y) ? node.position + d * kSideDistance : node.position;
        marker->GetSettings().angle = std::atan2(d.y, d.x);
        m_markers.push_back(std::move(marker));
    }
}

void SpaceMapDirectionMarkers::UpdateFading(float dt)
{
    for (const std::shared_ptr<ParticleEffect>& marker : m_fading) {
        marker->GetSettings().stopped = true;
        marker->Update(dt);
    }
    // A looping effect never counts as finished; stopped and empty, it has nothing more to show.
    if (std::all_of(m_fading.begin(), m_fading.end(), [](const std::shared_ptr<ParticleEffect>& marker) {
            return marker->IsFinished() || marker->GetLiveParticleCount() == 0;
        }))
        m_fading.clear();
}

} // namespace vek
