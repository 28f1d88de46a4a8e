/*
 * Chooses the texture and mirroring for one minimap cell from its word and its four neighbours,
 * and the size at which a layer's cells are drawn. PaintFor tests the word's bits in a fixed order
 * and the first match wins. Sloped cells get their mirroring from Shaped, and hull corners reach
 * it with a word made up for them. Nothing is stored between calls.
 */
#include "game/hud/minimap/MiniMapCells.h"

#include "game/world/tilemap/TileCell.h"

namespace vek::MiniMapCells {
namespace {

bool IsOutside(uint32_t word)
{
    return (word & TileCell::kOutsideHull) != 0;
}

bool IsSlope(uint32_t word)
{
    return (word & TileCell::kSlopeMask) != 0;
}

Paint Shaped(Look plain, Look slope, uint32_t word)
{
    if (!IsSlope(word))
        return {plain, false, false};
    // One slope texture serves four directions: rising mirrors it sideways, a missing floor bit
    // mirrors it vertically.
    return {slope, (word & TileCell::kSlopeRising) != 0, (word & TileCell::kFloorSlope) == 0};
}

// Outside cells on the hull's diagonal corners get a slope towards the inside neighbours, so the hull
// reads smooth; any other outside cell stays transparent.
Paint OutsideCorner(const Neighbourhood& cell)
{
    const bool upInside = !IsOutside(cell.up);
    const bool downInside = !IsOutside(cell.down);
    const bool leftInside = !IsOutside(cell.left);
    const bool rightInside = !IsOutside(cell.right);
    if (upInside == downInside || leftInside == rightInside)
        return {};
    // With the inside below and to the right, both bits are set: mirrored in x, not in y.
    const uint32_t word = TileCell::kSlope | (rightInside ? TileCell::kSlopeRising : 0u) |
                          (downInside ? TileCell::kFloorSlope : 0u);
    return Shaped(Look::SlopeOuter, Look::SlopeOuter, word);
}

} // namespace

Paint PaintFor(const Neighbourhood& cell)
{
    constexpr uint32_t kSeen = TileCell::kOutsideOrHole;
    const uint32_t any = cell.own | cell.up | cell.left | cell.right | cell.down;
    // Deep in unexplored rooms: solid, so the layout does not show through.
    if (!cell.onEdge && (any & kSeen) == 0)
        return {Look::Filled, false, false};
    const uint32_t word = cell.own;
    if ((word & TileCell::kLadder) != 0)
        return {Look::Ladder, false, false};
    if ((word & TileCell::kStopsProjectiles) != 0)
        return Shaped(Look::Filled, Look::SlopeInner, word);
    if ((word & TileCell::kSolid) != 0)
        return Shaped(Look::Platform, Look::SlopePlatform, word);
    if (IsOutside(word))
        return OutsideCorner(cell);
    return {Look::Inner, false, false};
}

CellSize CellSizeFor(iVector2 layerCells, iVector2 targetPixels)
{
    const auto pick = [](int32_t cells, int32_t pixels, float large) {
        // The test is strict: 50 cells across 900 pixels miss 18 texels (900 / 18 = 50) and get 9
        // with factor 2. Factor 3 is taken untested.
        for (const float factor : {1.0f, 2.0f})
            if (static_cast<float>(cells) < static_cast<float>(pixels) / (large / factor))
                return fpVector2(large / factor, factor);
        return fpVector2(large / 3.0f, 3.0f);
    };
    const fpVector2 x = pick(layerCells.x, targetPixels.x, 18.0f);
    const fpVector2 y = pick(layerCells.y, targetPixels.y, 9.0f);
    return {{x.x, y.x}, {x.y, y.y}};
}

} // namespace vek::MiniMapCells
