#include "game/world/tilemap/TileTrace.h"

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace vek {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The normal of a 2:1 diagonal in a 120 x 60 tile.
constexpr float kSlopeNormalX = 0.4472136f;
constexpr float kSlopeNormalY = 0.8944272f;
constexpr float kInverseSqrt2 = 0.70710678f;

// The trace's point inside its current cell, with the borders it lies on.
struct CellPoint
{
    float fx;
    float fy;
    bool onLeft;
    bool onRight;
    bool onTop;
    bool onBottom;
};

CellPoint PointIn(iVector2 cell, fpVector2 point)
{
    const float fx = point.x - float(cell.x);
    const float fy = point.y - float(cell.y);
    return {fx, fy, fx == 0.0f, fx == 1.0f, fy == 0.0f, fy == 1.0f};
}

// A slope's kind is its word's top two bits: the floor bit (solid at the bottom, else at the top) and the
// rising bit (solid on the right, else on the left).
bool SolidAtBottom(uint32_t cell)
{
    return (cell & TileCell::kFloorSlope) != 0;
}

bool SolidOnRight(uint32_t cell)
{
    return (cell & TileCell::kSlopeRising) != 0;
}

// The floor-up and ceiling-up diagonals run from the bottom-left corner to the top-right one, the down
// kinds' from the top-left to the bottom-right.
bool HasRisingDiagonal(uint32_t cell)
{
    return SolidAtBottom(cell) == SolidOnRight(cell);
}

// Slope normals by the kind's two bits: ceiling up, floor down, ceiling down, floor up.
constexpr fpVector2 kSlopeNormals[4] = {
    {kSlopeNormalX, kSlopeNormalY},
    {kSlopeNormalX, -kSlopeNormalY},
    {-kSlopeNormalX, kSlopeNormalY},
    {-kSlopeNormalX, -kSlopeNormalY},
};

fpVector2 SlopeNormal(uint32_t cell)
{
    return kSlopeNormals[cell >> 30];
}

// Whether the point already lies in the slope's solid half or enters it through one of its solid faces.
// Bitwise rather than branching: which kind and side a ray meets is not predictable.
bool InSolidHalf(uint32_t cell, const CellPoint& at, fpVector2 direction)
{
    const bool right = SolidOnRight(cell);
    const bool left = !right;
    const bool bottom = SolidAtBottom(cell);
    const bool top = !bottom;
    const bool throughSide =
        (right & at.onRight & (direction.x < 0.0f)) | (left & at.onLeft & (direction.x > 0.0f));
    const bool throughEnd =
        (bottom & at.onBottom & (direction.y < 0.0f)) | (top & at.onTop & (direction.y > 0.0f));
    const float diagonalX[2] = {at.fy, 1.0f - at.fy};
    const float diagonal = diagonalX[HasRisingDiagonal(cell)];
    const bool pastDiagonal = (right & (at.fx > diagonal)) | (left & (at.fx < diagonal));
    // The ceiling kinds' solid half holds no point of a horizontal face, the left kinds' none of a vertical.
    const bool onOpenFace = (left & (at.onLeft | at.onRight)) | (top & (at.onTop | at.onBottom));
    return throughSide | throughEnd | (pastDiagonal & !onOpenFace);
}

// The face the trace enters by, else (a trace starting inside the cell) the nearest one.
fpVector2 NormalAtPoint(const CellPoint& at, fpVector2 direction, uint32_t cell)
{
    if (at.onLeft && direction.x > 0.0f)
        return {-1.0f, 0.0f};
    if (at.onRight && direction.x < 0.0f)
        return {1.0f, 0.0f};
    if (at.onTop && direction.y > 0.0f)
        return {0.0f, -1.0f};
    if (at.onBottom && direction.y < 0.0f)
        return {0.0f, 1.0f};
    const float horizontal = std::min(at.fx, 1.0f - at.fx);
    const float vertical = std::min(at.fy, 1.0f - at.fy);
    if ((cell & TileCell::kSlope) != 0) {
        const float offDiagonal = HasRisingDiagonal(cell) ? at.fx + at.fy - 1.0f : at.fx - at.fy;
        const float diagonal = std::fabs(offDiagonal) * kInverseSqrt2;
        if (diagonal < horizontal && diagonal < vertical)
            return SlopeNormal(cell);
    }
    if (horizontal < vertical)
        return {at.fx < 1.0f - at.fx ? -1.0f : 1.0f, 0.0f};
    return {0.0f, at.fy < 1.0f - at.fy ? -1.0f : 1.0f};
}

// How far along the direction the ray meets the slope's diagonal inside the cell; infinity when it does not.
float DiagonalDistance(uint32_t cell, const CellPoint& at, fpVector2 direction)
{
    // Picked without a branch. A ray along the diagonal divides by zero: an infinity (or NaN) that the tests
    // below turn away, as the ray's x leaves the cell.
    const bool rising = HasRisingDiagonal(cell);
    const float across[2] = {direction.x - direction.y, direction.x + direction.y};
    const float toDiagonal[2] = {at.fy - at.fx, 1.0f - at.fx - at.fy};
    const float distance = toDiagonal[rising] / across[rising];
    if (!(distance >= 0.0f))
        return kInfinity;
    // Along either diagonal x and y stay within the cell together.
    const float x = at.fx + distance * direction.x;
    return x >= 0.0f && x <= 1.0f ? distance : kInfinity;
}

// Narrows [enter, exit] to where the ray is inside one axis' span [0, size]; which tells whether enter grew.
bool NarrowToSpan(float start, float direction, float size, float& enter, float& exit)
{
    if (direction == 0.0f) {
        if (start < 0.0f || start > size)
            exit = -kInfinity;
        return false;
    }
    float near = -start / direction;
    float far = (size - start) / direction;
    if (near > far)
        std::swap(near, far);
    exit = std::min(exit, far);
    if (near <= enter)
        return false;
    enter = near;
    return true;
}

// Moves a start outside the layer to where the ray enters it, so a far start costs no walk through nothing.
// False when the ray misses the layer within its length.
bool MoveOntoLayer(const TileMapLayer& layer, fpVector2 direction, fpVector2& point, float& lengthLeft)
{
    float enter = 0.0f;
    float exit = kInfinity;
    const bool throughX = NarrowToSpan(point.x, direction.x, float(layer.width), enter, exit);
    const bool throughY = NarrowToSpan(point.y, direction.y, float(layer.height), enter, exit);
    if (enter > exit || !(enter < lengthLeft))
        return false;
    if (enter == 0.0f)
        return true;
    point += direction * enter;
    // The border crossed last is met exactly.
    if (throughY)
        point.y = direction.y > 0.0f ? 0.0f : float(layer.height);
    else if (throughX)
        point.x = direction.x > 0.0f ? 0.0f : float(layer.width);
    lengthLeft -= enter;
    return true;
}

bool LeavesLayer(const TileMapLayer& layer, iVector2 cell, fpVector2 direction)
{
    return (cell.x < 0 && !(direction.x > 0.0f)) || (cell.x >= layer.width && !(direction.x < 0.0f)) ||
           (cell.y < 0 && !(direction.y > 0.0f)) || (cell.y >= layer.height && !(direction.y < 0.0f));
}

// The column or row a coordinate lies in, and whether it lies on that one's first border.
struct GridLine
{
    int32_t index;
    bool onBorder;
};

// Truncation is the floor of a coordinate not below zero, and quicker.
GridLine LineOf(float coordinate, bool notNegative)
{
    if (notNegative) {
        const int32_t index = int32_t(coordinate);
        return {index, coordinate == float(index)};
    }
    const float line = std::floor(coordinate);
    return {int32_t(line), coordinate == line};
}

bool IsFinite(fpVector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A slope cell stops the ray where it is when it is already in or enters the solid half, else where it meets
// the diagonal within the length left.
bool HitsSlope(uint32_t word, iVector2 cell, fpVector2 point, fpVector2 direction, float lengthLeft,
               TraceResult& result)
{
    const CellPoint at = PointIn(cell, point);
    if (InSolidHalf(word, at, direction)) {
        result = {point, NormalAtPoint(at, direction, word), cell, lengthLeft, word};
        return true;
    }
    const float distance = DiagonalDistance(word, at, direction);
    if (!(distance <= lengthLeft))
        return false;
    result = {point + direction * distance, SlopeNormal(word), cell, lengthLeft - distance, word};
    return true;
}

// A masked cell the ray reaches at the given point: a plain one stops it there, with the normal of the face
// it entered by; none (zero) in the start cell.
bool MeetsCell(uint32_t word, iVector2 cell, fpVector2 point, fpVector2 normal, fpVector2 direction,
               float lengthLeft, TraceResult& result)
{
    if ((word & TileCell::kSlope) != 0)
        return HitsSlope(word, cell, point, direction, lengthLeft, result);
    // A face normal has one component of +-1 and one of +0, the start cell's none: one test of all bits, so
    // no guess between a column's and a row's face.
    if (std::bit_cast<uint64_t>(normal) == 0)
        normal = NormalAtPoint(PointIn(cell, point), direction, word);
    result = {point, normal, cell, lengthLeft, word};
    return true;
}

} // namespace

bool TraceLayerCells(const TileMapLayer& layer, fpVector2 start, fpVector2 direction, uint32_t mask,
                     TraceResult& result, float length)
{
    if (layer.cells.empty() || !(length > 0.0f) || !IsFinite(direction)) [[unlikely]]
        return false;
    // An axis the ray does not move along never steps, whatever the zero's sign: -0 + 0 is +0.
    direction.x += 0.0f;
    direction.y += 0.0f;
    if (std::bit_cast<uint64_t>(direction) == 0) [[unlikely]]
        return false;
    fpVector2 point = start;
    float lengthLeft = length;
    const float width = float(layer.width);
    const float height = float(layer.height);
    const bool startsOnLayer = point.x >= 0.0f && point.y >= 0.0f && point.x <= width && point.y <= height;
    // A start on the layer is finite.
    if (!startsOnLayer) [[unlikely]] {
        if (!IsFinite(start) || !MoveOntoLayer(layer, direction, point, lengthLeft))
            return false;
    }
    // Whether the ray moves back along each axis, without a branch: that is a coin toss per ray.
    const int32_t backX = int32_t(std::bit_cast<uint32_t>(direction.x) >> 31);
    const int32_t backY = int32_t(std::bit_cast<uint32_t>(direction.y) >> 31);
    const iVector2 step(1 - 2 * backX, 1 - 2 * backY);
    // The point now lies on the layer or a rounding step beside it. One on a border belongs to the cell the
    // ray moves into.
    const GridLine column = LineOf(point.x, startsOnLayer);
    const GridLine row = LineOf(point.y, startsOnLayer);
    iVector2 cell(column.index - (backX & int32_t(column.onBorder)),
                  row.index - (backY & int32_t(row.onBorder)));
    // The distances along the ray to the next column and row borders: the cell's own left or top one when
    // moving back, else the one after it. Each is measured from the start so no error adds up over steps.
    // A zero direction is +0 here, so its border is +infinity away.
    const float inverseX = 1.0f / direction.x;
    const float inverseY = 1.0f / direction.y;
    float borderX = float(cell.x + 1 - backX);
    float borderY = float(cell.y + 1 - backY);
    float toColumn = (borderX - point.x) * inverseX;
    float toRow = (borderY - point.y) * inverseY;
    const fpVector2 columnNormal(float(-step.x), 0.0f);
    const fpVector2 rowNormal(0.0f, float(-step.y));
    const uint32_t* cells = layer.cells.data();

    // After a step the ray lies on the face it entered by: a column's (vertical) or a row's.
    float t = 0.0f;
    fpVector2 at = point;
    fpVector2 normal;
    for (;;) {
        if (uint32_t(cell.x) < uint32_t(layer.width) && uint32_t(cell.y) < uint32_t(layer.height)) {
            const uint32_t word = cells[size_t(cell.x) + size_t(cell.y) * size_t(layer.width)];
            if ((word & mask) != 0 && MeetsCell(word, cell, at, normal, direction, lengthLeft - t, result))
                return true;
        } else if (LeavesLayer(layer, cell, direction)) {
            return false;
        }
        if (toColumn <= toRow) {
            t = toColumn;
            at = {borderX, point.y + t * direction.y};
            normal = columnNormal;
            cell.x += step.x;
            borderX += float(step.x);
            toColumn = (borderX - point.x) * inverseX;
            // Through a corner both move at once, and the vertical face counts.
            if (t == toRow) {
                at.y = borderY;
                cell.y += step.y;
                borderY += float(step.y);
                toRow = (borderY - point.y) * inverseY;
            }
        } else {
            t = toRow;
            at = {point.x + t * direction.x, borderY};
            normal = rowNormal;
            cell.y += step.y;
            borderY += float(step.y);
            toRow = (borderY - point.y) * inverseY;
        }
        if (!(t < lengthLeft))
            return false;
    }
}

} // namespace vek
