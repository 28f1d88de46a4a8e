#pragma once

#include <memory>
#include <vector>

namespace vek {

class ParticleEffect;
class ParticleManager;
class SpaceMap;
struct SpaceMapNode;

// The markers that ring the ship's node towards the nodes it may go to, shown once the ship has rested
// there a moment, and the markers of earlier stops fading out.
class SpaceMapDirectionMarkers
{
public:
    static constexpr float kDelay = 0.6f;
    static constexpr const char* kEffect = "possible_directions";
    // Towards a neighbour more to the side than up or down, the marker sits this far out.
    static constexpr float kSideDistance = 30.0f;

    // The ship left or the map is busy: the markers fade, and the wait starts again.
    void Fade();
    // The ship is at the node. particles may be null: then no markers are made.
    void Run(float dt, const SpaceMap& map, const SpaceMapNode& node, bool shipMoving,
             ParticleManager* particles);
    // Fading markers stop emitting and are dropped once none has a particle left.
    void UpdateFading(float dt);

    const std::vector<std::shared_ptr<ParticleEffect>>& GetMarkers() const { return m_markers; }
    const std::vector<std::shared_ptr<ParticleEffect>>& GetFading() const { return m_fading; }

private:
    void Make(const SpaceMap& map, const SpaceMapNode& node, ParticleManager& particles);

    std::vector<std::shared_ptr<ParticleEffect>> m_markers;
    std::vector<std::shared_ptr<ParticleEffect>> m_fading;
    float m_timer = 0.0f;
};

} // namespace vek
