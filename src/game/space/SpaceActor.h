#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;
class SpaceActorDefinition;
struct SpaceMapNode;

// One ship on the space map. Its node references point into the session's SpaceMap and hold until that
// map loads again; no record keeps them.
class SpaceActor : public PooledObjectThreadSafe
{
public:
    explicit SpaceActor(std::shared_ptr<const SpaceActorDefinition> actorDefinition);
    SpaceActor(const SpaceActor&) = delete;
    SpaceActor& operator=(const SpaceActor&) = delete;
    virtual ~SpaceActor() = default;

    // Version 0: id, facing and angle; the route and the position follow the map again once entered.
    virtual void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData.
    virtual void Load(InputArchive& in);

    // The route, destination first: the next node to go to is the last.
    std::vector<const SpaceMapNode*> path;
    // Where the actor stands or leaves from.
    const SpaceMapNode* node = nullptr;
    const SpaceMapNode* nextNode = nullptr;
    // 0 to 1 along the edge from node to nextNode.
    float progress = 0.0f;
    bool moving = false;
    // The point on the edge at the current progress.
    fpVector2 target;
    // The sign of x mirrors the sprite.
    fpVector2 facing{1.0f, 0.0f};
    // Added to the drawn position during a jump.
    fpVector2 jumpOffset;
    // Smoothed map position.
    fpVector2 position;
    // Radians in [0, 2pi).
    float angle = 0.0f;
    std::shared_ptr<const SpaceActorDefinition> definition;
    // Unique within the world, never 0.
    uint32_t id = 0;
    // False once marked for removal.
    bool alive = true;
};

} // namespace vek
