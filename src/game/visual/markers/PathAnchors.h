#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/math/iVector2Hash.h"

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vek {

// A tile's 3 x 3 points the path lines run through, (0, 0) its top-left corner and (2, 2) its bottom-right,
// joined along its walkable surfaces.
namespace PathSurface {
constexpr uint32_t kFloor = 0x04;
// Low on the left.
constexpr uint32_t kRising = 0x08;
// Low on the right.
constexpr uint32_t kFalling = 0x10;
constexpr std::array<uint32_t, 3> kAll = {kFloor, kRising, kFalling};
} // namespace PathSurface

// Link kinds of the walk graph's edges that the line treats apart.
namespace PathLink {
constexpr int32_t kLadder = 1;
constexpr int32_t kDrop = 3;
constexpr int32_t kJumpUp = 4;
} // namespace PathLink

struct AnchorNode
{
    iVector2 anchor;
    std::vector<iVector2> neighbours;
    bool visited = false;
    bool hasParent = false;
    iVector2 parent;
};

struct TileAnchors
{
    std::unordered_map<iVector2, AnchorNode> graph;
    bool run = false;
    // The tile's graph-cell flags.
    uint32_t flags = 0;
    int32_t linkKind = 0;
    bool hasEntry = false;
    iVector2 entry;
};

// The three anchors of a surface, left to right.
std::array<iVector2, 3> SurfaceAnchors(uint32_t surface);
// Pixels of an anchor of a tile of 120 x 60.
fpVector2 AnchorPoint(const iVector2& tile, const iVector2& anchor);
// Where a line leaves or enters a tile sideways, dx towards the other tile, above when that tile is higher.
iVector2 SideAnchor(uint32_t flags, int32_t dx, bool above);
iVector2 EntryAnchor(int32_t linkKind, uint32_t flags, int32_t dx, bool above);
// Where the line leaves the earlier tile towards the later one, reached through its link.
iVector2 ExitAnchor(int32_t laterKind, const iVector2& later, uint32_t earlierFlags, const iVector2& earlier);
// Links the chain's anchors in order into the tile's graph; shared anchors join surfaces.
void AddAnchorChain(TileAnchors& anchors, std::span<const iVector2> chain);
// The anchors from `from` to `to` along the graph, both included; empty when they are not joined. Nodes
// are handed out first in, first out, so a chain is a shortest one.
void FindAnchorChain(TileAnchors& anchors, const iVector2& from, const iVector2& to,
                     std::vector<iVector2>& out);

} // namespace vek
