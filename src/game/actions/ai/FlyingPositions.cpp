// Where a flying actor would rather hover: clear of standing ground below and of other bodies.
#include "game/actions/ai/AIController.h"
#include "game/battle/Simulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <algorithm>
#include <cstdlib>

namespace vek {
namespace {

// Tested on the tiles to the left and right of a candidate.
constexpr uint32_t kSideWallFlag = 0x1000000;
constexpr uint32_t kHoverBlockingCategories = 193;
// More than this many, so at least ten, even-column tiles make the odd columns unnecessary.
constexpr size_t kEnoughEvenTiles = 9;

bool IsFlying(const Actor& actor)
{
    return actor.Definition && actor.Definition->isFlying;
}

} // namespace

// Walking actors pass unchecked, so callers can apply this to any actor.
bool AIController::HasFlyingClearance(const Actor& actor, iVector2 tile) const
{
    if (!IsFlying(actor))
        return true;
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    const GraphNode* node = tiles.GetNode(tile);
    // Rejects a tile with this node flag only when both neighbours carry the side wall flag; one
    // open side is enough.
    if (node && (node->blockingFlags & kNodeBlockNoStepOff) != 0 &&
        (m_world.GetTileFlagsAt({tile.x - 1, tile.y}, 0) & kSideWallFlag) != 0 &&
        (m_world.GetTileFlagsAt({tile.x + 1, tile.y}, 0) & kSideWallFlag) != 0)
        return false;
    // Rows grow downwards. With minFlyHeight 2, tile row 10 needs rows 10 and 11 free of standing
    // nodes; a height of 0 checks nothing.
    for (int32_t dy = 0; dy < actor.Definition->minFlyHeight; ++dy) {
        const GraphNode* below = tiles.GetNode({tile.x, tile.y + dy});
        if (below && NodeKind::IsStanding(below->kindBits))
            return false;
    }
    return true;
}

// Reorders tiles in place so that the first count entries are the preferred ones. Nothing is
// removed, but the order of the rest isn't kept, so callers must not rely on earlier positions.
void AIController::PreferFlyingTiles(const Actor& actor, std::vector<iVector2>& tiles, size_t& count) const
{
    count = 0;
    iVector2 low{0, 0};
    iVector2 high{0, 0};
    for (const iVector2 tile : tiles) {
        low = {std::min(low.x, tile.x), std::min(low.y, tile.y)};
        high = {std::max(high.x, tile.x), std::max(high.y, tile.y)};
    }
    const fpRect area(float(low.x) * 120.0f, float(low.y) * 60.0f, float(high.x - low.x) * 120.0f,
                      float(high.y - low.y) * 60.0f);
    std::vector<Entity*> objects;
    m_world.Physics.GetObjectsInRect(area, kHoverBlockingCategories, objects);
    TileMapSimulator& graph = m_owner.GetTileMapSimulator();
    // Counts open nodes from the tile upwards, itself included, until one is missing or not open.
    // Three open nodes give 3, which passes; two give 2, which doesn't.
    auto headroomIsOdd = [&](iVector2 tile) {
        int32_t room = 0;
        for (const GraphNode* node = graph.GetNode(tile); node && NodeKind::IsOpen(node->kindBits);
             node = graph.GetNode({tile.x, tile.y - room}))
            ++room;
        return room % 2 == 1;
    };
    // Places the actor's box as if it stood at the middle of the tile's lower edge. The
    // comparisons are strict, so boxes that merely touch don't overlap.
    auto overlapsObject = [&](iVector2 tile) {
        const float x = float(tile.x) * 120.0f + 60.0f + actor.Body.BoxOrigin.x;
        const float y = float(tile.y) * 60.0f + 60.0f + actor.Body.BoxOrigin.y;
        const fpVector2 size = actor.Body.BoxSize;
        return std::any_of(objects.begin(), objects.end(), [&](const Entity* object) {
            if (object == &actor)
                return false;
            const fpVector2 corner = object->Body.GetPosition() + object->Body.BoxOrigin;
            return corner.x < x + size.x && corner.x + object->Body.BoxSize.x > x && corner.y < y + size.y &&
                   corner.y + object->Body.BoxSize.y > y;
        });
    };
    for (const int parity : {0, 1}) {
        // Starting at count protects the tiles already chosen: the second pass adds odd columns
        // behind the even ones.
        for (size_t i = count; i < tiles.size(); ++i) {
            const iVector2 tile = tiles[i];
            // The absolute value matters for negative columns: -3 % 2 is -1, which would match
            // neither parity.
            if (std::abs(tile.x) % 2 != parity || !graph.GetNode(tile) || !HasFlyingClearance(actor, tile) ||
                !headroomIsOdd(tile) || overlapsObject(tile))
                continue;
            std::swap(tiles[count], tiles[i]);
            ++count;
        }
        if (count > kEnoughEvenTiles)
            return;
    }
}

} // namespace vek
