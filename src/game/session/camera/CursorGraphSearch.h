#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

namespace vek {

class PathTree;
struct GraphNode;
struct PathTreeEntry;

// What a cursor step's walk along the path graph needs to know. Tiles are world tiles.
struct CursorGraphStep
{
    const PathTree& tree;
    // Scores are taken relative to it.
    iVector2 cursor;
    fpVector2 direction;
    iVector2 actorTile;
    // The actor may take flying links.
    bool mayFly = false;
    // Tiles whose entry is blocked are passed over (the actor's own tile excepted).
    bool skipBlocked = false;
};

// The cursor does not stop on a tile whose node is locked ("door_locked").
bool IsBlockedForCursor(const PathTreeEntry& entry);

// Follows the links out of the cursor's node in the step direction, taking the best scoring tile and
// going on past blocked ones; gives up at once when the node has none or more than 50 links, and stops
// once 51 links are queued. bestScore and result carry in and out; true when it took a tile.
bool SearchCursorGraph(const CursorGraphStep& step, const GraphNode& start, float& bestScore,
                       iVector2& result);

} // namespace vek
