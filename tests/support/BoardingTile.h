#pragma once

#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileMap.h"

namespace vek::test {

// Where boarders enter a generated sample ship, whose airlock has no exit marker: the start room's first
// standing tile of the built graph; (-1, -1) when there is none.
inline iVector2 BoardingTile(TileMap& map)
{
    for (const GraphNode& node : map.GetGraph().GetNodes())
        if (node.roomIndex == 1 && (node.kindBits & kGraphNodeStandingMask) != 0)
            return node.localTile;
    return {-1, -1};
}

} // namespace vek::test
