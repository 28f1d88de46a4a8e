#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

#include <vector>

namespace vek {

class TileMap;
class World;
struct TileMapLayer;

// The live ships' nodes by world tile for the many lookups of one rebuild: the answers of the world's own
// search through its ships (the first whose hull covers the tile), from their places taken once.
class ShipTileIndex : public IGraphMap
{
public:
    explicit ShipTileIndex(const World& world);

    GraphNode* GetNode(iVector2 worldTile) override;
    // A rebuild searches nothing.
    void ResetSearch() override {}

private:
    struct Span
    {
        TileMap* map = nullptr;
        const TileMapLayer* layer = nullptr;
        iVector2 origin;
    };

    std::vector<Span> m_spans;
};

} // namespace vek
