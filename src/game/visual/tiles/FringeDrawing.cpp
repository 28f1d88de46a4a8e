#include "game/visual/tiles/FringeDrawing.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/Culling.h"
#include "game/visual/FringeSet.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vek {

namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
constexpr uint32_t kMaterial = 0x2000000;
constexpr uint32_t kOutside = 0x10000;
constexpr uint32_t kSlope = 0x20000000;
constexpr uint32_t kSlopeDown = 0x40000000;
// Bits 29 and 31: which side a slope leaves open.
constexpr uint32_t kSlopeSide = 0xA0000000;
constexpr uint32_t kSlopeBits = 0xE0000000;
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
constexpr uint64_t kHashKey = 0x9E3779B9u;

using List = FringeSet::List;

// Which sides of a cell are open, one bit each.
constexpr uint8_t kOpenR = 1;
constexpr uint8_t kOpenL = 2;
constexpr uint8_t kOpenU = 4;
constexpr uint8_t kOpenD = 8;
constexpr uint8_t kAllOpen = kOpenR | kOpenL | kOpenU | kOpenD;

// The open sides of a solid cell by its slope bits 29 to 31: a slope opens the sides its bits name.
constexpr std::array<uint8_t, 8> kSlopeOpenSides = [] {
    std::array<uint8_t, 8> table{};
    for (uint32_t bits = 0; bits < 8; ++bits) {
        const uint32_t w = bits << 29;
        uint8_t open = 0;
        if ((w & kSlopeSide) == kSlopeSide)
            open |= kOpenR;
        if ((w & kSlopeSide) == kSlope)
            open |= kOpenL;
        if ((w & kSlope) != 0)
            open |= (w & kSlopeDown) != 0 ? kOpenD : kOpenU;
        table[bits] = open;
    }
    return table;
}();

// Empty cells outside the ship count as closed, so that no fringe faces them.
uint8_t OpenSides(uint32_t w)
{
    return (w & (kMaterial | kOutside)) == 0 ? kAllOpen : kSlopeOpenSides[w >> 29];
}

// The open sides of the cells a rectangle's fringes look at (one column and two rows round it, open space
// outside the layer), read once per draw: each cell is asked about by up to a dozen neighbours.
class Cells
{
public:
    Cells(const TileMapLayer& layer, int32_t c0, int32_t r0, int32_t c1, int32_t r1)
        : m_c0(c0 - 1), m_r0(r0 - 2), m_stride(c1 - c0 + 2)
    {
        // Reused between draws, as the view's fringes are drawn every frame on the main thread.
        thread_local std::vector<uint8_t> scratch;
        scratch.resize(static_cast<size_t>(m_stride) * static_cast<size_t>(r1 - r0 + 4));
        m_open = scratch.data();
        uint8_t* out = m_open;
        for (int32_t r = m_r0; r < r1 + 2; ++r) {
            if (r < 0 || r >= layer.height) {
                out = std::fill_n(out, m_stride, kAllOpen);
                continue;
            }
            const uint32_t* row =
                layer.cells.data() + static_cast<size_t>(r) * static_cast<size_t>(layer.width);
            // The columns beside the rectangle may lie outside the layer.
            *out++ = m_c0 < 0 ? kAllOpen : OpenSides(row[m_c0]);
            for (int32_t c = m_c0 + 1; c < c1; ++c)
                *out++ = OpenSides(row[c]);
            *out++ = c1 >= layer.width ? kAllOpen : OpenSides(row[c1]);
        }
    }

    bool OpenR(int32_t c, int32_t r) const { return (At(c, r) & kOpenR) != 0; }
    bool OpenL(int32_t c, int32_t r) const { return (At(c, r) & kOpenL) != 0; }
    bool OpenD(int32_t c, int32_t r) const { return (At(c, r) & kOpenD) != 0; }
    bool OpenU(int32_t c, int32_t r) const { return (At(c, r) & kOpenU) != 0; }
    bool FloorLeft(int32_t c, int32_t r) const
    {
        return !OpenL(c - 1, r) && (OpenD(c - 1, r) ? !OpenD(c - 1, r + 1) : OpenL(c - 1, r - 1));
    }
    bool FloorRight(int32_t c, int32_t r) const
    {
        return !OpenR(c + 1, r) && (OpenD(c + 1, r) ? !OpenD(c + 1, r + 1) : OpenR(c + 1, r - 1));
    }
    bool CeilingLeft(int32_t c, int32_t r) const
    {
        return !OpenL(c - 1, r) && (OpenU(c - 1, r) ? !OpenU(c - 1, r - 1) : OpenL(c - 1, r + 1));
    }
    bool CeilingRight(int32_t c, int32_t r) const
    {
        return !OpenR(c + 1, r) && (OpenU(c + 1, r) ? !OpenU(c + 1, r - 1) : OpenR(c + 1, r + 1));
    }

private:
    uint8_t At(int32_t c, int32_t r) const
    {
        return m_open[static_cast<size_t>(c - m_c0) +
                      static_cast<size_t>(r - m_r0) * static_cast<size_t>(m_stride)];
    }

    int32_t m_c0;
    int32_t m_r0;
    int32_t m_stride;
    uint8_t* m_open = nullptr;
};

// both, only p, only q, neither.
List Pick(bool p, bool q, List both, List onlyP, List onlyQ, List neither)
{
    return p ? (q ? both : onlyP) : (q ? onlyQ : neither);
}

uint32_t EnvironmentOf(const TileMap& map, uint32_t word)
{
    const uint32_t room = TileCell::RoomIndexOf(word);
    if (room >= map.rooms.size())
        return 0;
    return static_cast<uint32_t>(std::clamp(map.rooms[room].environmentIndex, 0, 255));
}

struct Placer
{
    LightOverlayBatch& batch;
    const FringeSet& fringes;
    const fpVector3& base;
    uint32_t colour2;
    int32_t c;
    int32_t r;

    void operator()(List list, float fx, float fy, float ax, float ay, float sx, float sy) const
    {
        DrawFringePiece(batch, fringes.Get(list), fpVector2(fx, fy), base, fpVector2(ax, ay),
                        fpVector2(sx, sy), colour2, c, r);
    }
};

void DrawFlat(const Cells& cells, const Placer& place, bool up, bool down, float xm, float y0)
{
    const int32_t c = place.c, r = place.r;
    if (up) {
        const bool p = cells.FloorLeft(c, r), q = cells.FloorRight(c, r);
        place(Pick(p, q, List::kFloor, List::kFloorEnd, List::kFloorEnd, List::kFloorDoubleEnd), 0.5f, kThird,
              xm, y0, p && !q ? -1.0f : 1.0f, 1.0f);
    }
    if (down) {
        const bool p = cells.CeilingLeft(c, r), q = cells.CeilingRight(c, r);
        place(Pick(p, q, List::kCeiling, List::kCeilingEnd, List::kCeilingEnd, List::kCeilingDoubleEnd), 0.5f,
              kTwoThirds, xm, y0 + kTileHeight, p && !q ? -1.0f : 1.0f, 1.0f);
    }
}

void DrawSlope(const Cells& cells, const Placer& place, uint32_t word, bool up, bool down, float xm, float ym)
{
    const int32_t c = place.c, r = place.r;
    switch (word & kSlopeBits) {
    case 0xE0000000:
        if (down)
            place(cells.CeilingRight(c, r) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, 1.0f,
                  -1.0f);
        else
            place(Pick(cells.FloorLeft(c, r + 1), cells.FloorRight(c, r), List::kFloorSlope,
                       List::kFloorSlopeEndTop, List::kFloorSlopeEndBottom, List::kFloorSlopeDoubleEnd),
                  0.5f, kThird, xm, ym, 1.0f, 1.0f);
        break;
    case 0xA0000000:
        if (up)
            place(cells.FloorRight(c, r) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, 1.0f,
                  1.0f);
        else
            place(Pick(cells.CeilingLeft(c, r - 1), cells.CeilingRight(c, r), List::kCeilingSlope,
                       List::kCeilingSlopeEndBottom, List::kCeilingSlopeEndTop, List::kCeilingSlopeDoubleEnd),
                  0.5f, kTwoThirds, xm, ym, -1.0f, 1.0f);
        break;
    case 0x20000000:
        if (up)
            place(cells.FloorLeft(c, r) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, -1.0f,
                  1.0f);
        else
            place(Pick(cells.CeilingLeft(c, r), cells.CeilingRight(c, r - 1), List::kCeilingSlope,
                       List::kCeilingSlopeEndTop, List::kCeilingSlopeEndBottom, List::kCeilingSlopeDoubleEnd),
                  0.5f, kTwoThirds, xm, ym, 1.0f, 1.0f);
        break;
    default: // 0x60000000
        if (down)
            place(cells.CeilingLeft(c, r) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, -1.0f,
                  -1.0f);
        else
            place(Pick(cells.FloorLeft(c, r), cells.FloorRight(c, r + 1), List::kFloorSlope,
                       List::kFloorSlopeEndBottom, List::kFloorSlopeEndTop, List::kFloorSlopeDoubleEnd),
                  0.5f, kThird, xm, ym, -1.0f, 1.0f);
        break;
    }
}

// a: the wall goes on above; b: it goes on below.
List WallPiece(bool closedBelow, bool a, bool b)
{
    if (!closedBelow)
        return a ? List::kWallEndBottom : List::kWallDoubleEnd;
    return Pick(a, b, List::kWall, List::kWallEndBottom, List::kWallEndTop, List::kWallDoubleEnd);
}

void DrawWalls(const Cells& cells, const Placer& place, uint32_t word, bool left, bool right, float x0,
               float ym)
{
    const int32_t c = place.c, r = place.r;
    if (left && (word & kSlopeSide) != kSlopeSide) {
        const bool a = !cells.OpenR(c, r - 1) && cells.OpenL(c - 1, r - 1);
        const bool closedBelow = !cells.OpenR(c, r + 1);
        place(WallPiece(closedBelow, a, closedBelow && cells.OpenL(c - 1, r + 1)), kThird, 0.5f, x0, ym, 1.0f,
              1.0f);
    }
    if (right && (word & kSlopeSide) != kSlope) {
        const bool a = !cells.OpenL(c, r - 1) && cells.OpenR(c + 1, r - 1);
        const bool closedBelow = !cells.OpenL(c, r + 1);
        place(WallPiece(closedBelow, a, closedBelow && cells.OpenR(c + 1, r + 1)), kThird, 0.5f,
              x0 + kTileWidth, ym, -1.0f, 1.0f);
    }
}

} // namespace

iRect LayerTileRect(const fpRect& view, const TileMapLayer& layer, const fpVector2& drawPosition, bool clamp,
                    int32_t margin)
{
    const fpRect r = ExpandForDepth(view, view, layer.depth);
    const float ox = layer.pixelOffset.x + drawPosition.x, oy = layer.pixelOffset.y + drawPosition.y;
    // Far-off views are cut to what an int holds before the cut to the layer.
    const auto cell = [](float value) {
        return static_cast<int32_t>(std::clamp(std::floor(value), -1.0e9f, 1.0e9f));
    };
    int32_t x0 = cell((r.x - ox) / kTileWidth) - margin;
    int32_t y0 = cell((r.y - oy) / kTileHeight) - margin;
    int32_t x1 = margin + cell((r.Right() - ox) / kTileWidth + 1.0f);
    int32_t y1 = margin + cell((r.Bottom() - oy) / kTileHeight + 1.0f);
    if (clamp) {
        x0 = std::clamp(x0, 0, layer.width);
        x1 = std::clamp(x1, 0, layer.width);
        y0 = std::clamp(y0, 0, layer.height);
        y1 = std::clamp(y1, 0, layer.height);
    }
    return iRect(x0, y0, x1 - x0, y1 - y0);
}

void DrawFringes(LightOverlayBatch& batch, const FringeSet& fringes, const TileMap& map,
                 const TileMapLayer& layer, const iRect& rect, const fpVector3& base)
{
    if (layer.cells.size() < static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height))
        return;
    const int32_t w = layer.width, h = layer.height;
    const int32_t c0 = std::max(rect.x, 0), c1 = std::min(rect.x + rect.width, w);
    const int32_t r0 = std::max(rect.y, 0), r1 = std::min(rect.y + rect.height, h);
    if (c0 >= c1 || r0 >= r1)
        return;
    const Cells cells(layer, c0, r0, c1, r1);
    for (int32_t r = r0; r < r1; ++r) {
        const uint32_t* row = layer.cells.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
        for (int32_t c = c0; c < c1; ++c) {
            const uint32_t word = row[c];
            if ((word & kMaterial) == 0)
                continue;
            const Placer place{batch, fringes, base, EnvironmentOf(map, word) << 24, c, r};
            const float x0 = kTileWidth * static_cast<float>(c), y0 = kTileHeight * static_cast<float>(r);
            const float xm = x0 + kTileWidth / 2.0f, ym = y0 + kTileHeight / 2.0f;
            const bool up = r >= 1 && cells.OpenU(c, r - 1);
            const bool down = r < h - 1 && cells.OpenD(c, r + 1);
            const bool left = c >= 1 && cells.OpenL(c - 1, r);
            const bool right = c < w - 1 && cells.OpenR(c + 1, r);
            if ((word & kSlope) == 0)
                DrawFlat(cells, place, up, down, xm, y0);
            else
                DrawSlope(cells, place, word, up, down, xm, ym);
            DrawWalls(cells, place, word, left, right, x0, ym);
        }
    }
}

void DrawFringePiece(LightOverlayBatch& batch, const std::vector<Texture>& list, const fpVector2& pivot,
                     const fpVector3& base, const fpVector2& anchor, const fpVector2& flip, uint32_t colour2,
                     int32_t column, int32_t row)
{
    if (list.empty())
        return;
    size_t index = 0;
    if (list.size() > 1) {
        const uint64_t s = kHashKey + static_cast<uint64_t>(static_cast<int64_t>(column));
        const uint64_t hash =
            s ^ ((s << 6) + static_cast<uint64_t>(static_cast<int64_t>(row)) + (s >> 2) + kHashKey);
        const uint64_t n = list.size();
        // A power of two, as the variant counts mostly are, spares the division.
        index = static_cast<size_t>((n & (n - 1)) == 0 ? hash & (n - 1) : hash % n);
    }
    const Texture& piece = list[index];
    if (!piece.physical)
        return;
    const fpRect& region = piece.region;
    const float w = region.width * flip.x, h = region.height * flip.y;
    const float x0 = base.x + anchor.x - w * pivot.x, y0 = base.y + anchor.y - h * pivot.y;
    const float iw = piece.physical->inverseWidth, ih = piece.physical->inverseHeight;
    const float left = region.x * iw, right = region.Right() * iw;
    const float top = region.y * ih, bottom = region.Bottom() * ih;
    LightOverlayBatch::QuadType& quad = batch.AllocateQuad(piece);
    const float xs[] = {x0, x0, x0 + w, x0 + w};
    const float ys[] = {y0, y0 + h, y0, y0 + h};
    const float us[] = {left, left, right, right};
    const float vs[] = {top, bottom, top, bottom};
    for (size_t i = 0; i < 4; ++i)
        quad.vertices[i] = LightOverlayVertex{xs[i], ys[i], base.z, 0xFFFFFFFFu, us[i], vs[i], colour2};
}

} // namespace vek
