/*
 * Turns the outline of a tile layer into the quads of a ship's border and into offset polygons for
 * the decal placement. BuildHullVisual classifies the cells into a grid, has contours traced,
 * winds them one way, loads the textures and passes each contour through a single OutlineBuilder.
 * The builder gives the points kinds while it emits quads, and its later bevel and offset passes
 * choose their geometry by these kinds. The contours share one list of quads and one of inner
 * corners, which are joined at the end.
 */
#include "game/visual/tiles/HullBuilder.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/Polygon.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/world/levels/Tileset.h"
#include "game/world/tilemap/GridOutline.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
constexpr float kEpsilon = 1e-5f;
// A border run's quads overlap by this much at least; a border this wide or narrower cannot advance.
constexpr float kBorderOverlap = 55.0f;
// Sides this long or shorter make a step: a diagonal piece instead of a corner.
constexpr float kStepLength = 60.0f;

// Decides how AddBevels and OffsetContour treat a contour point. kPlain also covers the two ends,
// the points that bevelling inserts and the outer turns of steps, none of which has a corner
// piece.
enum PointKind : uint8_t
{
    kPlain = 0,
    kInnerCorner = 1,
    kOuterCorner = 2,
    kDiagonal = 3,
};

enum CellClass : uint16_t
{
    kOutsideCell = 0,
    kShipCell = 1,
    kHoleCell = 2,
};

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kEpsilon;
}

// The turn at a point between the sides u and v (both from the point), its bisector's normal T and T's angle.
struct Corner
{
    float angle = 0.0f;
    fpVector2 t;
    float theta = 0.0f;
};

// Both sides are normalized before the subtraction, so a step 120 wide and 60 high still gives a
// 45 degree diagonal. With the winding set in BuildHullVisual, t points out of the hull at inner
// and outer turns alike: u = (-1, 0) and v = (0, 1) give b = (-0.71, -0.71) and t = (0.71, -0.71).
// The comparisons made with theta need it between 0 and 2 pi.
Corner CornerOf(const fpVector2& u, const fpVector2& v)
{
    Corner corner;
    corner.angle = SignedAngleBetween(u, v);
    const fpVector2 b = Normalized(Normalized(u) - Normalized(v));
    corner.t = fpVector2(-b.y, b.x);
    corner.theta = corner.t.Angle();
    return corner;
}

fpVector2 Direction(const std::vector<fpVector2>& points, size_t segment)
{
    return Normalized(points[segment + 1] - points[segment]);
}

// Points into the hull for the winding set in BuildHullVisual, so callers negate it to go
// outwards.
fpVector2 NormalOf(const fpVector2& d)
{
    return fpVector2(-d.y, d.x);
}

// The rectangle of a step piece or an inner corner: w x h beside the point on the side its flips pick.
fpRect StepRect(const fpVector2& at, const Texture& texture, int32_t a, int32_t b)
{
    // With a = 1 the rectangle lies at greater x than the point, with b = 1 at smaller y. A 40 x
    // 30 piece at (100, 50) with both set covers x 100 to 140 and y 20 to 50.
    const float w = texture.region.width, h = texture.region.height;
    return fpRect::FromCorners(fpVector2(at.x - w * float(1 - a), at.y - h * float(b)),
                               fpVector2(at.x + w * float(a), at.y + h * float(1 - b)));
}

// 1 where t points towards greater x, at 45 and 315 degrees.
int32_t FlipUOfStep(float theta)
{
    return Near(theta, kPi / 4.0f) || Near(theta, 7.0f * kPi / 4.0f) ? 1 : 0;
}

// 1 where t points towards smaller y, at 225 and 315 degrees; the two flips together put StepRect
// in the quadrant t points to.
int32_t FlipVOfStep(float theta)
{
    return Near(theta, 5.0f * kPi / 4.0f) || Near(theta, 7.0f * kPi / 4.0f) ? 1 : 0;
}

float Shift(float component, float amount)
{
    return component > 0.0f ? -amount : component < 0.0f ? amount : 0.0f;
}

HullQuad DiagonalQuad(const fpVector2& at, const Corner& corner, const HullTextureSet& set)
{
    const bool swNe = Near(corner.theta, 3.0f * kPi / 4.0f) || Near(corner.theta, 7.0f * kPi / 4.0f);
    const Texture& texture = set[swNe ? kHullDiagonalSwNe : kHullDiagonalSeNw];
    const int32_t a = FlipUOfStep(corner.theta), b = FlipVOfStep(corner.theta);
    fpRect rect = StepRect(at, texture, a, b);
    // Pulls the piece back towards the hull by fixed amounts: for t = (0.71, -0.71), x drops by 35
    // and y grows by 20.
    rect.x += Shift(corner.t.x, 35.0f);
    rect.y += Shift(corner.t.y, 20.0f);
    HullQuad quad;
    HullQuad::PlaceAxisAligned(quad, texture, rect, a, b);
    return quad;
}

HullQuad OuterCornerQuad(const fpVector2& at, const Corner& corner, const Texture& texture)
{
    const float hw = texture.region.width / 2.0f, hh = texture.region.height / 2.0f;
    // A piece 100 px wide with t.x = 0.71 moves out by 45 * 0.71, about 32 px, which is less than
    // its half width, so it still covers the corner point.
    const fpVector2 centre = at + fpVector2((hw - 5.0f) * corner.t.x, (hh - 5.0f) * corner.t.y);
    // These flips are the reverse of FlipUOfStep and FlipVOfStep: 0 where those give 1.
    const int32_t a = Near(corner.theta, kPi / 4.0f) || Near(corner.theta, 7.0f * kPi / 4.0f) ? 0 : 1;
    const int32_t b = Near(corner.theta, 5.0f * kPi / 4.0f) || Near(corner.theta, 7.0f * kPi / 4.0f) ? 0 : 1;
    HullQuad quad;
    HullQuad::PlaceAxisAligned(quad, texture, fpRect(centre.x - hw, centre.y - hh, 2.0f * hw, 2.0f * hh), a,
                               b);
    return quad;
}

HullQuad InnerCornerQuad(const fpVector2& at, const Corner& corner, const Texture& texture)
{
    const int32_t a = FlipUOfStep(corner.theta), b = FlipVOfStep(corner.theta);
    fpRect rect = StepRect(at, texture, a, b);
    // t has unit length, so on a diagonal this is about 14 px per axis back towards the hull.
    rect.x -= 20.0f * corner.t.x;
    rect.y -= 20.0f * corner.t.y;
    HullQuad quad;
    HullQuad::PlaceAxisAligned(quad, texture, rect, a, b);
    return quad;
}

// One traced contour turned into quads, its points bevelled and then offset outwards.
class OutlineBuilder
{
public:
    OutlineBuilder(const HullTextureSet& set, std::vector<HullQuad>& quads,
                   std::vector<HullQuad>& innerCorners)
        : m_set(set), m_quads(quads), m_innerCorners(innerCorners)
    {
    }

    // Replaces the points by the offset contour.
    void Build(std::vector<fpVector2>& points)
    {
        m_points = points;
        m_kinds.assign(m_points.size(), kPlain);
        // Held back so that the outer corners follow the border runs of their contour in the list.
        std::vector<HullQuad> outerCorners;
        AddCaps();
        AddSegments();
        AddCorners(outerCorners);
        m_quads.insert(m_quads.end(), outerCorners.begin(), outerCorners.end());
        // Must follow the quad passes: they measure whole sides, and the points inserted here
        // would split the runs and make long sides look like steps.
        AddBevels();
        points = CleanOffsetContour(OffsetContour());
    }

private:
    bool HasCaps() const { return !m_set[kHullBorderEnd].IsEmpty(); }

    void AddCaps()
    {
        const size_t n = m_points.size();
        // With fewer than two points, n - 2 would wrap around.
        if (!HasCaps() || n < 2)
            return;
        const Texture& cap = m_set[kHullBorderEnd];
        const fpVector2 d0 = Direction(m_points, 0), dn = Direction(m_points, n - 2);
        const fpVector2 n0 = NormalOf(d0), nn = NormalOf(dn);
        HullQuad& first = m_quads.emplace_back();
        // Filled before the next emplace_back, which may move the list and leave this reference
        // dangling. The cap starts 10 px before the first point.
        HullQuad::Place(first, cap, m_points[0] + 5.0f * n0 - 10.0f * d0, -n0);
        HullQuad& last = m_quads.emplace_back();
        // Starts its own width less 10 px before the last point, so that it too reaches 10 px past
        // its end. Swapping s0 and s1 mirrors it.
        HullQuad::Place(last, cap, m_points[n - 1] + 5.0f * nn + (10.0f - cap.region.width) * dn, -nn);
        std::swap(last.s0, last.s1);
    }

    void AddSegments()
    {
        const size_t n = m_points.size();
        const Texture& border = m_set[kHullBorder];
        const float w = border.region.width;
        for (size_t i = 1; i < n; ++i) {
            const fpVector2 d = Direction(m_points, i - 1), normal = NormalOf(d);
            fpVector2 a = m_points[i - 1];
            // Caps take 55 px from the start of the first run and, below, from the end of the last
            // one. With the 30 px overhang, the runs then begin and end 25 px inside the end
            // points.
            if (i == 1 && HasCaps())
                a = m_points[0] + kBorderOverlap * Direction(m_points, 0);
            const fpVector2& b = m_points[i];
            // The test reads the point after i, which the last side lacks. For the first side it
            // measures from the start as moved for the cap.
            if (i < n - 1)
                TestDiagonal(a, i);
            // Adds 30 px of overhang at each end, which the -30 in the placement below relies on.
            float length = (a - b).Length() + 60.0f;
            if (i == n - 1 && HasCaps())
                length -= kBorderOverlap;
            if (!(length >= w))
                continue;
            // Rounding up keeps the spacing at or below w - 55. For w = 255 and a 600 px side,
            // length is 660, 405 / 200 rounds up to 3 and the spacing is 135: four quads start at
            // -30, 105, 240 and 375, the last ending at 630.
            const float k = std::ceil((length - w) / (w - kBorderOverlap));
            const float spacing = k > 0.0f ? (length - w) / k : 0.0f;
            for (int32_t j = 0; j <= int32_t(k); ++j)
                HullQuad::Place(m_quads.emplace_back(), border,
                                a + 5.0f * normal + (float(j) * spacing - 30.0f) * d, -normal);
        }
    }

    void TestDiagonal(const fpVector2& a, size_t i)
    {
        const fpVector2& b = m_points[i];
        const fpVector2 u = a - b, v = m_points[i + 1] - b;
        const Corner corner = CornerOf(u, v);
        const bool shortSide = u.Length() <= kStepLength + kEpsilon || v.Length() <= kStepLength + kEpsilon;
        // An outer right angle beside a short side stays kPlain without a piece, so along stairs
        // the diagonals sit on the inner turns.
        if (!shortSide || Near(corner.angle, kPi / 2.0f))
            return;
        m_kinds[i] = kDiagonal;
        m_quads.push_back(DiagonalQuad(b, corner, m_set));
    }

    void AddCorners(std::vector<HullQuad>& outerCorners)
    {
        for (size_t j = 1; j + 1 < m_points.size(); ++j) {
            const fpVector2 u = m_points[j - 1] - m_points[j], v = m_points[j + 1] - m_points[j];
            // Turns beside short sides belong to TestDiagonal, and their kind must not be replaced
            // here.
            if (u.Length() <= kStepLength + kEpsilon || v.Length() <= kStepLength + kEpsilon)
                continue;
            const Corner corner = CornerOf(u, v);
            if (Near(corner.angle, kPi / 2.0f)) {
                m_kinds[j] = kOuterCorner;
                outerCorners.push_back(OuterCornerQuad(m_points[j], corner, m_set[kHullCornerOut]));
            } else if (Near(corner.angle, -kPi / 2.0f)) {
                m_kinds[j] = kInnerCorner;
                m_innerCorners.push_back(InnerCornerQuad(m_points[j], corner, m_set[kHullCornerIn]));
            }
        }
    }

    // Keeps points and kinds parallel; each inserted point is plain.
    void Insert(size_t at, const fpVector2& point)
    {
        m_points.insert(m_points.begin() + std::ptrdiff_t(at), point);
        m_kinds.insert(m_kinds.begin() + std::ptrdiff_t(at), kPlain);
    }

    // Inner corners are cut back on both sides or not at all, steps on each side that is long enough.
    void AddBevels()
    {
        const Texture& cornerIn = m_set[kHullCornerIn];
        const float innerCut = std::max(cornerIn.region.width, cornerIn.region.height);
        for (size_t j = 1; j + 1 < m_points.size(); ++j) {
            if (m_kinds[j] != kInnerCorner)
                continue;
            const fpVector2 b = m_points[j], toP = m_points[j - 1] - b, toC = m_points[j + 1] - b;
            if (toP.Length() < innerCut || toC.Length() < innerCut)
                continue;
            // The later point goes in first, so that j still names the corner's position for the
            // second insertion.
            Insert(j + 1, b + innerCut * Normalized(toC));
            Insert(j, b + innerCut * Normalized(toP));
            // The corner now sits at j + 1. Without this step the loop would meet it again, with
            // sides of innerCut that can pass the test, and go on inserting.
            ++j;
        }
        const float stepCut = m_set[kHullDiagonalSwNe].region.height;
        for (size_t j = 1; j + 1 < m_points.size(); ++j) {
            if (m_kinds[j] != kDiagonal)
                continue;
            const fpVector2 b = m_points[j], toP = m_points[j - 1] - b, toC = m_points[j + 1] - b;
            // A side of exactly stepCut is left alone, since the new point would fall on its
            // neighbour.
            if (toC.Length() > stepCut)
                Insert(j + 1, b + stepCut * Normalized(toC));
            if (toP.Length() > stepCut) {
                Insert(j, b + stepCut * Normalized(toP));
                ++j;
            }
        }
    }

    std::vector<fpVector2> OffsetContour() const
    {
        const float r = m_set[kHullBorder].region.height - 10.0f;
        const size_t n = m_points.size();
        std::vector<fpVector2> out;
        for (size_t k = 0; k + 1 < n; ++k) {
            const fpVector2 p = m_points[k], q = m_points[k + 1];
            const fpVector2 normal = NormalOf(Direction(m_points, k));
            const fpVector2 u = p - q;
            // On sides up to 120 px, a plain point next to a diagonal is left out, so stairs
            // flatten into a slope through the points of their diagonals.
            const bool shortU = u.Length() <= 120.0f;
            if (m_kinds[k] == kPlain && !(m_kinds[k + 1] == kDiagonal && shortU))
                out.push_back(p - r * normal);
            // A plain point between two sides is pushed once for each, with that side's normal. On
            // a straight line both results coincide, and CleanOffsetContour removes the repeat.
            if (m_kinds[k + 1] == kPlain && !(m_kinds[k] == kDiagonal && shortU))
                out.push_back(q - r * normal);
            if (m_kinds[k + 1] == kPlain || k + 2 >= n)
                continue;
            const fpVector2 v = m_points[k + 2] - q;
            const Corner corner = CornerOf(u, v);
            if (m_kinds[k + 1] == kInnerCorner)
                out.push_back(q + (r + 27.0f) * corner.t);
            else if (m_kinds[k + 1] == kDiagonal)
                out.push_back(q + (r + 50.0f) * corner.t);
            else {
                // At a right angle, -v is the outward normal of the incoming side and -u that of
                // the outgoing one, so the corner is cut off between two points. With r = 50, q =
                // (600, 0), u towards -x and v towards +y, they are (600, -50) and (650, 0).
                out.push_back(q - r * Normalized(v));
                out.push_back(q - r * Normalized(u));
            }
        }
        return out;
    }

    // Borrowed, so the set and both lists must outlive the builder. The lists grow over several
    // Build calls, while the points and kinds start afresh in each.
    const HullTextureSet& m_set;
    std::vector<HullQuad>& m_quads;
    std::vector<HullQuad>& m_innerCorners;
    std::vector<fpVector2> m_points;
    std::vector<uint8_t> m_kinds;
};

} // namespace

void ClassifyHullCells(const TileMapLayer& layer, OutlineGrid& grid, std::vector<fpVector2>& relative)
{
    const int32_t width = layer.width, height = layer.height;
    const auto word = [&](int32_t x, int32_t y) {
        return layer.cells[size_t(x) + size_t(y) * size_t(width)];
    };
    const auto inside = [&](int32_t x, int32_t y) { return (word(x, y) & TileCell::kOutsideHull) == 0; };
    // A cell with kOutsideHull and another bit of kOutsideOrHole set is neither inside nor
    // outside.
    const auto outside = [&](int32_t x, int32_t y) {
        return (word(x, y) & TileCell::kOutsideOrHole) == TileCell::kOutsideHull;
    };
    // The limits start inverted, so the first inside cell sets all four.
    int32_t top = height, bottom = 0, left = width, right = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (inside(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // A ship one cell wide or high has no extent to divide by on that axis.
    const auto place = [](int32_t at, int32_t low, int32_t high) {
        // For an extent of columns 2 to 6, column 2 gives 0.5 / 4 = 0.125 and column 4 gives
        // 0.625, while column 6 gives 1.125 and is clamped to 1. Cells beyond the extent end at 0
        // or 1.
        return high == low ? 0.5f : std::clamp((float(at - low) + 0.5f) / float(high - low), 0.0f, 1.0f);
    };
    grid.width = width;
    grid.height = height;
    grid.cellWidth = kTileWidth;
    grid.cellHeight = kTileHeight;
    grid.outsideCell = kOutsideCell;
    grid.cells.assign(size_t(width) * size_t(height), kOutsideCell);
    relative.resize(size_t(width) * size_t(height));
    // A cell's place depends on its column and row alone.
    std::vector<float> columns(static_cast<size_t>(width)), rows(static_cast<size_t>(height));
    for (int32_t x = 0; x < width; ++x)
        columns[size_t(x)] = place(x, left, right);
    for (int32_t y = 0; y < height; ++y)
        rows[size_t(y)] = place(y, top, bottom);
    // Has one entry for each value the mask can leave, so the lookup below stays in range. Without
    // a tileset no tile counts as a hole.
    std::vector<uint8_t> holeTiles(size_t(TileCell::kTileIndexMask) + 1, 0);
    if (const Tileset* tileset = layer.tileset.get())
        for (size_t i = 0; i < tileset->GetTiles().size() && i < holeTiles.size(); ++i)
            holeTiles[i] = tileset->GetTiles()[i].special == Tileset::SpecialType::Hole ? 1 : 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(x) + size_t(y) * size_t(width);
            relative[at] = fpVector2(columns[size_t(x)], rows[size_t(y)]);
            // The position is tested first because a rim cell has neighbours beyond the layer. A
            // cell without an outside neighbour becomes ship even when its tile is a hole, so hole
            // cells remain only on the rim or next to the outside.
            const bool enclosed = x > 0 && y > 0 && x + 1 < width && y + 1 < height && !outside(x - 1, y) &&
                                  !outside(x + 1, y) && !outside(x, y - 1) && !outside(x, y + 1);
            if (enclosed)
                grid.cells[at] = kShipCell;
            else if (holeTiles[word(x, y) & TileCell::kTileIndexMask] != 0)
                grid.cells[at] = kHoleCell;
            else if (inside(x, y))
                grid.cells[at] = kShipCell;
        }
}

bool LoadHullTexture(TextureHandler& textures, const_string_ref name, Texture& slot)
{
    slot = name.empty() ? Texture() : textures.GetTexture(std::string(name.view()));
    return !slot.IsEmpty();
}

bool LoadHullTextures(HullTextureSet& set, const HullDefinition& hull, TextureHandler& textures)
{
    set = HullTextureSet();
    // The result is ignored because an empty cap texture just turns HasCaps off.
    LoadHullTexture(textures, hull.borderEndTexture, set[kHullBorderEnd]);
    const std::pair<HullTextureSlot, const_string_ref> required[] = {
        {kHullBorder, hull.borderTexture},
        {kHullCornerIn, hull.cornerInTexture},
        {kHullCornerOut, hull.cornerOutTexture},
        {kHullDiagonalSwNe, hull.diagonalSwNeTexture},
        {kHullDiagonalSeNw, hull.diagonalSeNwTexture},
    };
    for (const auto& [slot, name] : required) {
        if (!LoadHullTexture(textures, name, set[slot]))
            return false;
        // AddSegments divides by the width less this overlap, which has to be positive.
        if (slot == kHullBorder && set[slot].region.width <= kBorderOverlap) {
            LogHandler::Log(LogChannel::kAssets, LogHandler::kError,
                            "Visualizer: the border of hull \"" + std::string(hull.GetName().view()) +
                                "\" is " + std::to_string(int32_t(set[slot].region.width)) +
                                " px wide, not over 55; the ship has no hull");
            set[slot] = Texture();
            return false;
        }
    }
    return true;
}

std::vector<fpVector2> CleanOffsetContour(const std::vector<fpVector2>& points)
{
    if (points.size() < 3)
        return points;
    std::vector<fpVector2> out{points.front()};
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const fpVector2 &a = out.back(), &b = points[i], &c = points[i + 1];
        // Compares with the last kept point, not the previous one, so dropped points cannot add up
        // to an unnoticed bend. A cosine of 0.99 is a turn of about 8 degrees.
        if (a.EqualsWithin(b, kEpsilon) || Dot(Normalized(b - a), Normalized(c - b)) >= 1.0f - 0.01f)
            continue;
        out.push_back(b);
    }
    out.push_back(points.back());
    return out;
}

void ClearHullVisual(HullVisual& hull)
{
    hull.backDecals.clear();
    hull.frontDecals.clear();
    hull.quads.clear();
}

bool BuildHullVisual(const TileMap& map, HullVisual& hull, TextureHandler& textures, HullBuildCache& cache,
                     Random& random)
{
    // Cleared before the checks, and quads are added only after the last of them, so each false
    // return leaves the hull empty.
    ClearHullVisual(hull);
    const TileMapLayer* layer = map.GetForegroundLayer();
    if (!map.hull || !layer || layer->width <= 0 || layer->height <= 0 ||
        layer->cells.size() < size_t(layer->width) * size_t(layer->height))
        return false;

    OutlineGrid grid;
    std::vector<fpVector2> relative;
    ClassifyHullCells(*layer, grid, relative);
    std::vector<std::vector<fpVector2>> contours;
    TraceGridOutline(grid, contours);
    if (contours.empty())
        return false;
    // The builder takes the side of -NormalOf as outside, which holds for one winding only.
    for (std::vector<fpVector2>& contour : contours)
        if (PolygonSignedArea(contour) < 0.0f)
            std::reverse(contour.begin(), contour.end());

    HullTextureSet set;
    if (!LoadHullTextures(set, *map.hull, textures))
        return false;

    std::vector<HullQuad> innerCorners;
    OutlineBuilder builder(set, hull.quads, innerCorners);
    std::vector<Polygon> outlines;
    outlines.reserve(contours.size());
    for (std::vector<fpVector2>& contour : contours) {
        builder.Build(contour);
        outlines.emplace_back(std::move(contour));
    }
    // Puts the inner corners of all contours ahead of the other quads, the last one found first.
    hull.quads.insert(hull.quads.begin(), innerCorners.rbegin(), innerCorners.rend());

    // The request stores addresses of locals, so outlines and relative must stay in place during
    // the placement call.
    HullDecalRequest request;
    request.map = &map;
    request.outlines = &outlines;
    request.hull = &hull;
    request.textures = &textures;
    request.index = &cache.index.Get();
    request.relativePositions = &relative;
    request.random = &random;
    request.scratch = &cache.scratch;
    PlaceHullDecals(request);
    return true;
}

} // namespace vek
