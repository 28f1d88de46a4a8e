/*
 * Works out the points where a path line enters, crosses and leaves a tile. Surfaces become chains
 * of three anchors, which AddAnchorChain merges into a graph per tile; EntryAnchor and ExitAnchor
 * choose the ends from the link kind and surface flags, and FindAnchorChain joins two anchors
 * through that graph. AnchorPoint turns the result into pixels. Tile y grows downwards, so a
 * smaller y is a higher tile.
 */
#include "game/visual/markers/PathAnchors.h"

#include <algorithm>
#include <deque>

namespace vek {

namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;

} // namespace

// Expects a single surface bit: with several set, floor wins over falling, and anything else is
// taken as rising.
std::array<iVector2, 3> SurfaceAnchors(uint32_t surface)
{
    if ((surface & PathSurface::kFloor) != 0)
        return {iVector2(0, 2), iVector2(1, 2), iVector2(2, 2)};
    if ((surface & PathSurface::kFalling) != 0)
        return {iVector2(0, 0), iVector2(1, 1), iVector2(2, 2)};
    return {iVector2(0, 2), iVector2(1, 1), iVector2(2, 0)};
}

fpVector2 AnchorPoint(const iVector2& tile, const iVector2& anchor)
{
    // Anchors are half a tile apart: tile (2, 3) with anchor (1, 2) gives (240 + 60, 180 + 60) =
    // (300, 240).
    return fpVector2(
        static_cast<float>(tile.x) * kTileWidth + static_cast<float>(anchor.x) * kTileWidth / 2.0f,
        static_cast<float>(tile.y) * kTileHeight + static_cast<float>(anchor.y) * kTileHeight / 2.0f);
}

iVector2 SideAnchor(uint32_t flags, int32_t dx, bool above)
{
    const int32_t ax = dx > 0 ? 2 : dx == 0 ? 1 : 0;
    const int32_t risingY = dx <= 0 ? 2 : 0;
    int32_t ay = 2;
    // Towards a higher tile a slope wins over the floor; otherwise the floor wins. With floor and
    // falling both set and dx -1, the anchor is (0, 0) when above and (0, 2) when not.
    if (above) {
        // On a falling surface x and y are equal at every anchor, so the column serves as the row.
        if ((flags & PathSurface::kFalling) != 0)
            ay = ax;
        else if ((flags & PathSurface::kRising) != 0)
            ay = risingY;
    } else {
        if ((flags & PathSurface::kFloor) != 0)
            ay = 2;
        else if ((flags & PathSurface::kFalling) != 0)
            ay = ax;
        else
            ay = risingY;
    }
    return iVector2(ax, ay);
}

iVector2 EntryAnchor(int32_t linkKind, uint32_t flags, int32_t dx, bool above)
{
    if (linkKind == PathLink::kLadder)
        return iVector2(1, (flags & PathSurface::kFloor) != 0 ? 2 : 1);
    if (linkKind == PathLink::kDrop)
        return iVector2(1, (flags & (PathSurface::kRising | PathSurface::kFalling)) != 0 ? 1 : 2);
    return SideAnchor(flags, dx, above);
}

iVector2 ExitAnchor(int32_t laterKind, const iVector2& later, uint32_t earlierFlags, const iVector2& earlier)
{
    if (laterKind == PathLink::kJumpUp)
        return iVector2(1, (earlierFlags & PathSurface::kFloor) != 0 ? 2 : 1);
    // From earlier tile (4, 3) to later tile (5, 2), dx is 1 and above is true.
    return SideAnchor(earlierFlags, later.x - earlier.x, later.y < earlier.y);
}

void AddAnchorChain(TileAnchors& anchors, std::span<const iVector2> chain)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        // Creates the node or picks up the one another chain left there, which is how surfaces
        // meet.
        AnchorNode& node = anchors.graph[chain[i]];
        node.anchor = chain[i];
        if (i > 0)
            node.neighbours.push_back(chain[i - 1]);
        if (i + 1 < chain.size())
            node.neighbours.push_back(chain[i + 1]);
    }
}

void FindAnchorChain(TileAnchors& anchors, const iVector2& from, const iVector2& to,
                     std::vector<iVector2>& out)
{
    out.clear();
    for (auto& [anchor, node] : anchors.graph) {
        // Marks left by an earlier search would block nodes or lead the walk back along old
        // parents.
        node.visited = false;
        node.hasParent = false;
    }
    if (!anchors.graph.contains(from))
        return;
    std::deque<iVector2> open = {from};
    // In the open set: queued and not yet taken out.
    std::vector<iVector2> queued = {from};
    while (!open.empty()) {
        const iVector2 current = open.front();
        open.pop_front();
        AnchorNode& node = anchors.graph.at(current);
        // When `from` equals `to` this holds at once, and the result is that one anchor.
        if (current == to) {
            for (const AnchorNode* at = &node;; at = &anchors.graph.at(at->parent)) {
                out.push_back(at->anchor);
                // `from` starts out in `queued` and so never gets a parent, which ends the walk
                // back there.
                if (!at->hasParent)
                    break;
            }
            // Collected from `to` back; the caller walks from `from`.
            std::reverse(out.begin(), out.end());
            return;
        }
        node.visited = true;
        for (const iVector2& next : node.neighbours) {
            const auto found = anchors.graph.find(next);
            if (found == anchors.graph.end() || found->second.visited ||
                std::find(queued.begin(), queued.end(), next) != queued.end())
                continue;
            // Anchors stay in `queued` once taken out, so a parent is set only once, by the first
            // node to reach the anchor. Repeated neighbours do no harm for the same reason.
            found->second.parent = current;
            found->second.hasParent = true;
            open.push_back(next);
            queued.push_back(next);
        }
    }
}

} // namespace vek
