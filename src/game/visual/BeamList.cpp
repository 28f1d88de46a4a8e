/*
 * Merges last frame's beams with the world's current pairs in one pass over two sorted lists. A
 * pair in both lists carries its beam on, a pair only in the world starts one, and a beam only in
 * the old list fades. The output comes out in the same order, which the next merge depends on.
 */
#include "game/visual/BeamList.h"

#include "game/world/World.h"

namespace vek {

namespace {

// Leaves the point as it was when the entity is gone.
void PlaceAtCentre(const World& world, uint32_t id, fpVector2& point)
{
    const Entity* entity = world.Registry.FindEntity(id);
    if (!entity)
        return;
    const PhysicsBody& body = entity->Body;
    point = body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f + world.GetTileMapDrawOffset(*entity);
}

void PlaceEnds(const World& world, Beam& beam)
{
    PlaceAtCentre(world, beam.sourceId, beam.start);
    PlaceAtCentre(world, beam.targetId, beam.end);
}

} // namespace

void BeamList::Update(const World& world, float dt)
{
    const std::vector<std::pair<uint32_t, uint32_t>>& pairs = world.BeamPairs;
    m_merged.clear();
    size_t listed = 0, kept = 0;
    while (listed < pairs.size() || kept < m_beams.size()) {
        // True when the world's pair comes first or matches: with (1,5) listed and (1,7) kept, the
        // new beam goes in before the old one.
        const bool fromWorld =
            kept == m_beams.size() ||
            (listed < pairs.size() &&
             pairs[listed] <= std::make_pair(m_beams[kept].sourceId, m_beams[kept].targetId));
        if (fromWorld && kept < m_beams.size() &&
            pairs[listed] == std::make_pair(m_beams[kept].sourceId, m_beams[kept].targetId)) {
            Beam& beam = m_merged.emplace_back(m_beams[kept++]);
            ++listed;
            beam.age += dt;
            beam.fade = 0.0f;
            PlaceEnds(world, beam);
        } else if (fromWorld) {
            Beam& beam = m_merged.emplace_back();
            beam.sourceId = pairs[listed].first;
            beam.targetId = pairs[listed].second;
            ++listed;
            PlaceEnds(world, beam);
        } else {
            // The ends are not placed again, so a fading beam stays where it was last shown. With
            // steps of 0.1 it survives the first unlisted frame and is dropped in the second.
            Beam beam = m_beams[kept++];
            beam.age += dt;
            beam.fade += dt;
            if (beam.fade <= kFadeTime)
                m_merged.push_back(beam);
        }
    }
    m_beams.swap(m_merged);
}

} // namespace vek
