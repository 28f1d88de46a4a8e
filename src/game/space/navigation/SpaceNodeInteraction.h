#pragma once

namespace vek {

struct SpaceMapNode;

// What happens when the player ship acts on a node it stands at or arrives at: the space simulator's
// interaction (an encounter, a shop, a gate, an exit).
class SpaceNodeInteraction
{
public:
    virtual ~SpaceNodeInteraction() = default;
    virtual void InteractWithNode(const SpaceMapNode& node) = 0;
};

} // namespace vek
