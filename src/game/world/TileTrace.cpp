#include "game/world/TileTrace.h"

#include "game/world/TileCell.h"
#include "game/world/TileMapLayer.h"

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

enum class SlopeKind
{
    FloorUp,
    CeilingUp,
    FloorDown,
    CeilingDown,
};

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

SlopeKind KindOf(uint32_t cell)
{
    const bool rising = (cell & TileCell::kSlopeRising) != 0;
    if ((cell & TileCell::kFloorSlope) != 0)
        return rising ? SlopeKind::FloorUp : SlopeKind::FloorDown;
    return rising ? SlopeKind::CeilingDown : SlopeKind::CeilingUp;
}

// The up kinds' diagonal runs from the bottom-left corner to the top-right one, the down kinds' from the
// top-left to the bottom-right.
bool HasRisingDiagonal(SlopeKind kind)
{
    return kind == SlopeKind::FloorUp || kind == SlopeKind::CeilingUp;
}

fpVector2 SlopeNormal(SlopeKind kind)
{
    switch (kind) {
    case SlopeKind::FloorUp:
        return {-kSlopeNormalX, -kSlopeNormalY};
    case SlopeKind::FloorDown:
        return {kSlopeNormalX, -kSlopeNormalY};
    case SlopeKind::CeilingUp:
        return {kSlopeNormalX, kSlopeNormalY};
    case SlopeKind::CeilingDown:
        break;
    }
    return {-kSlopeNormalX, kSlopeNormalY};
}

// Whether the point already lies in the slope's solid half or enters it through one of its solid faces.
bool InSolidHalf(SlopeKind kind, const CellPoint& at, fpVector2 direction)
{
    const bool throughLeft = at.onLeft && direction.x > 0.0f;
    const bool throughRight = at.onRight && direction.x < 0.0f;
    const bool throughTop = at.onTop && direction.y > 0.0f;
    const bool throughBottom = at.onBottom && direction.y < 0.0f;
    const bool onVertical = at.onLeft || at.onRight;
    const bool onHorizontal = at.onTop || at.onBottom;
    switch (kind) {
    case SlopeKind::FloorUp:
        return throughRight || throughBottom || at.fx > 1.0f - at.fy;
    case SlopeKind::CeilingUp:
        return throughLeft || throughTop || (at.fx < 1.0f - at.fy && !onVertical && !onHorizontal);
    case SlopeKind::FloorDown:
        return throughLeft || throughBottom || (at.fx < at.fy && !onVertical);
    case SlopeKind::CeilingDown:
        break;
    }
    return throughRight || throughTop || (at.fx > at.fy && !onHorizontal);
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
        const SlopeKind kind = KindOf(cell);
        const float offDiagonal = HasRisingDiagonal(kind) ? at.fx + at.fy - 1.0f : at.fx - at.fy;
        const float diagonal = std::fabs(offDiagonal) * kInverseSqrt2;
        if (diagonal < horizontal && diagonal < vertical)
            return SlopeNormal(kind);
    }
    if (horizontal < vertical)
        return {at.fx < 1.0f - at.fx ? -1.0f : 1.0f, 0.0f};
    return {0.0f, at.fy < 1.0f - at.fy ? -1.0f : 1.0f};
}

// How far along the direction the ray meets the slope's diagonal inside the cell; infinity when it does not.
float DiagonalDistance(SlopeKind kind, const CellPoint& at, fpVector2 direction)
{
    float distance;
    if (HasRisingDiagonal(kind)) {
        const float across = direction.x + direction.y;
        distance = across == 0.0f ? kInfinity : (1.0f - at.fx - at.fy) / across;
    } else {
        const float across = direction.x - direction.y;
        distance = across == 0.0f ? kInfinity : (at.fy - at.fx) / across;
    }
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
    const SlopeKind kind = KindOf(word);
    if (InSolidHalf(kind, at, direction)) {
        result = {point, NormalAtPoint(at, direction, word), cell, lengthLeft, word};
        return true;
    }
    const float distance = DiagonalDistance(kind, at, direction);
    if (!(distance <= lengthLeft))
        return false;
    result = {point + direction * distance, SlopeNormal(kind), cell, lengthLeft - distance, word};
    return true;
}

// A masked cell the ray reaches at the given point: a plain one stops it there, with the normal of the face
// it entered by; none (zero) in the start cell.
bool MeetsCell(uint32_t word, iVector2 cell, fpVector2 point, fpVector2 normal, fpVector2 direction,
               float lengthLeft, TraceResult& result)
{
    if ((word & TileCell::kSlope) != 0)
        return HitsSlope(word, cell, point, direction, lengthLeft, result);
    if (normal.x == 0.0f && normal.y == 0.0f)
        normal = NormalAtPoint(PointIn(cell, point), direction, word);
    result = {point, normal, cell, lengthLeft, word};
    return true;
}

} // namespace

bool TraceLayerCells(const TileMapLayer& layer, fpVector2 start, fpVector2 direction, uint32_t mask,
                     TraceResult& result, float length)
{
    if (layer.cells.empty() || !(length > 0.0f) || !IsFinite(direction) ||
        (direction.x == 0.0f && direction.y == 0.0f))
        return false;
    // An axis the ray does not move along never steps, whatever the zero's sign.
    if (direction.x == 0.0f)
        direction.x = 0.0f;
    if (direction.y == 0.0f)
        direction.y = 0.0f;
    fpVector2 point = start;
    float lengthLeft = length;
    const float width = float(layer.width);
    const float height = float(layer.height);
    const bool startsOnLayer = point.x >= 0.0f && point.y >= 0.0f && point.x <= width && point.y <= height;
    // A start on the layer is finite.
    if (!startsOnLayer && (!IsFinite(start) || !MoveOntoLayer(layer, direction, point, lengthLeft)))
        return false;
    // The point now lies on the layer or a rounding step beside it. One on a border belongs to the cell the
    // ray moves into.
    const float column = std::floor(point.x);
    const float row = std::floor(point.y);
    iVector2 cell(int32_t(column) - (direction.x < 0.0f && point.x == column ? 1 : 0),
                  int32_t(row) - (direction.y < 0.0f && point.y == row ? 1 : 0));
    // Whether the ray moves back along each axis, without a branch: that is a coin toss per ray.
    const int32_t backX = int32_t(std::bit_cast<uint32_t>(direction.x) >> 31);
    const int32_t backY = int32_t(std::bit_cast<uint32_t>(direction.y) >> 31);
    const iVector2 step(1 - 2 * backX, 1 - 2 * backY);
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
