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

    // The cell at (c, r) with its neighbours.
    class Around
    {
    public:
        Around(const uint8_t* cell, ptrdiff_t stride) : m_cell(cell), m_stride(stride) {}

        // The sides of the cell dc columns right and dr rows down.
        bool OpenR(int dc, int dr) const { return (At(dc, dr) & kOpenR) != 0; }
        bool OpenL(int dc, int dr) const { return (At(dc, dr) & kOpenL) != 0; }
        bool OpenD(int dc, int dr) const { return (At(dc, dr) & kOpenD) != 0; }
        bool OpenU(int dc, int dr) const { return (At(dc, dr) & kOpenU) != 0; }
        bool FloorLeft(int dr) const
        {
            return !OpenL(-1, dr) && (OpenD(-1, dr) ? !OpenD(-1, dr + 1) : OpenL(-1, dr - 1));
        }
        bool FloorRight(int dr) const
        {
            return !OpenR(1, dr) && (OpenD(1, dr) ? !OpenD(1, dr + 1) : OpenR(1, dr - 1));
        }
        bool CeilingLeft(int dr) const
        {
            return !OpenL(-1, dr) && (OpenU(-1, dr) ? !OpenU(-1, dr - 1) : OpenL(-1, dr + 1));
        }
        bool CeilingRight(int dr) const
        {
            return !OpenR(1, dr) && (OpenU(1, dr) ? !OpenU(1, dr - 1) : OpenR(1, dr + 1));
        }

    private:
        uint8_t At(int dc, int dr) const { return m_cell[dc + dr * m_stride]; }

        const uint8_t* m_cell;
        ptrdiff_t m_stride;
    };

    Around At(int32_t c, int32_t r) const
    {
        return Around(m_open + static_cast<ptrdiff_t>(c - m_c0) +
                          static_cast<ptrdiff_t>(r - m_r0) * static_cast<ptrdiff_t>(m_stride),
                      m_stride);
    }

private:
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

// Where a piece goes: its pivot fraction on the anchor, its flip and colour2.
struct PiecePlace
{
    float fx, fy, ax, ay, sx, sy;
    uint32_t colour2;
};

// A piece a cell asks for. The pieces are written once all cells are read, in a loop of their own, which
// keeps the reading of the cells apart from the writing of the quads.
struct PieceRequest
{
    List list;
    int32_t c;
    int32_t r;
    PiecePlace place;
};

struct Placer
{
    PieceRequest*& next;
    uint32_t colour2;
    int32_t c;
    int32_t r;

    void operator()(List list, float fx, float fy, float ax, float ay, float sx, float sy) const
    {
        *next++ = PieceRequest{list, c, r, {fx, fy, ax, ay, sx, sy, colour2}};
    }
};

void DrawFlat(const Cells::Around& cells, const Placer& place, bool up, bool down, float xm, float y0)
{
    if (up) {
        const bool p = cells.FloorLeft(0), q = cells.FloorRight(0);
        place(Pick(p, q, List::kFloor, List::kFloorEnd, List::kFloorEnd, List::kFloorDoubleEnd), 0.5f, kThird,
              xm, y0, p && !q ? -1.0f : 1.0f, 1.0f);
    }
    if (down) {
        const bool p = cells.CeilingLeft(0), q = cells.CeilingRight(0);
        place(Pick(p, q, List::kCeiling, List::kCeilingEnd, List::kCeilingEnd, List::kCeilingDoubleEnd), 0.5f,
              kTwoThirds, xm, y0 + kTileHeight, p && !q ? -1.0f : 1.0f, 1.0f);
    }
}

void DrawSlope(const Cells::Around& cells, const Placer& place, uint32_t word, bool up, bool down, float xm,
               float ym)
{
    switch (word & kSlopeBits) {
    case 0xE0000000:
        if (down)
            place(cells.CeilingRight(0) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, 1.0f,
                  -1.0f);
        else
            place(Pick(cells.FloorLeft(1), cells.FloorRight(0), List::kFloorSlope, List::kFloorSlopeEndTop,
                       List::kFloorSlopeEndBottom, List::kFloorSlopeDoubleEnd),
                  0.5f, kThird, xm, ym, 1.0f, 1.0f);
        break;
    case 0xA0000000:
        if (up)
            place(cells.FloorRight(0) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, 1.0f, 1.0f);
        else
            place(Pick(cells.CeilingLeft(-1), cells.CeilingRight(0), List::kCeilingSlope,
                       List::kCeilingSlopeEndBottom, List::kCeilingSlopeEndTop, List::kCeilingSlopeDoubleEnd),
                  0.5f, kTwoThirds, xm, ym, -1.0f, 1.0f);
        break;
    case 0x20000000:
        if (up)
            place(cells.FloorLeft(0) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, -1.0f, 1.0f);
        else
            place(Pick(cells.CeilingLeft(0), cells.CeilingRight(-1), List::kCeilingSlope,
                       List::kCeilingSlopeEndTop, List::kCeilingSlopeEndBottom, List::kCeilingSlopeDoubleEnd),
                  0.5f, kTwoThirds, xm, ym, 1.0f, 1.0f);
        break;
    default: // 0x60000000
        if (down)
            place(cells.CeilingLeft(0) ? List::kEdge : List::kEdgeDoubleEnd, 0.5f, 0.5f, xm, ym, -1.0f,
                  -1.0f);
        else
            place(Pick(cells.FloorLeft(0), cells.FloorRight(1), List::kFloorSlope, List::kFloorSlopeEndBottom,
                       List::kFloorSlopeEndTop, List::kFloorSlopeDoubleEnd),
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

void DrawWalls(const Cells::Around& cells, const Placer& place, uint32_t word, bool left, bool right,
               float x0, float ym)
{
    if (left && (word & kSlopeSide) != kSlopeSide) {
        const bool a = !cells.OpenR(0, -1) && cells.OpenL(-1, -1);
        const bool closedBelow = !cells.OpenR(0, 1);
        place(WallPiece(closedBelow, a, closedBelow && cells.OpenL(-1, 1)), kThird, 0.5f, x0, ym, 1.0f, 1.0f);
    }
    if (right && (word & kSlopeSide) != kSlope) {
        const bool a = !cells.OpenL(0, -1) && cells.OpenR(1, -1);
        const bool closedBelow = !cells.OpenL(0, 1);
        place(WallPiece(closedBelow, a, closedBelow && cells.OpenR(1, 1)), kThird, 0.5f, x0 + kTileWidth, ym,
              -1.0f, 1.0f);
    }
}

// The variant a cell takes of a list of n > 1 pieces.
size_t VariantOf(size_t n, int32_t column, int32_t row)
{
    const uint64_t s = kHashKey + static_cast<uint64_t>(static_cast<int64_t>(column));
    const uint64_t hash =
        s ^ ((s << 6) + static_cast<uint64_t>(static_cast<int64_t>(row)) + (s >> 2) + kHashKey);
    // A power of two, as the variant counts mostly are, spares the division.
    return static_cast<size_t>((n & (n - 1)) == 0 ? hash & (n - 1) : hash % n);
}

// A piece as its quads take it: the size and uv of its region. Worked out per draw, not at load, as a
// texture's size is known only once its image is decoded.
struct PieceArt
{
    // None: the piece draws nothing.
    const Texture* texture = nullptr;
    float width = 0.0f, height = 0.0f, left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

PieceArt ArtOf(const Texture& piece)
{
    if (!piece.physical)
        return {};
    const fpRect& region = piece.region;
    const float iw = piece.physical->inverseWidth, ih = piece.physical->inverseHeight;
    return {&piece,        region.width,        region.height, region.x * iw, region.Right() * iw,
            region.y * ih, region.Bottom() * ih};
}

void WriteArt(LightOverlayBatch& batch, const PieceArt& art, const PiecePlace& piece, const fpVector3& base)
{
    const float w = art.width * piece.sx, h = art.height * piece.sy;
    const float x0 = base.x + piece.ax - w * piece.fx, y0 = base.y + piece.ay - h * piece.fy;
    LightOverlayBatch::QuadType& quad = batch.AllocateQuad(*art.texture);
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    const uint32_t colour2 = piece.colour2;
    quad.vertices[0] = LightOverlayVertex{x0, y0, base.z, kWhite, art.left, art.top, colour2};
    quad.vertices[1] = LightOverlayVertex{x0, y0 + h, base.z, kWhite, art.left, art.bottom, colour2};
    quad.vertices[2] = LightOverlayVertex{x0 + w, y0, base.z, kWhite, art.right, art.top, colour2};
    quad.vertices[3] = LightOverlayVertex{x0 + w, y0 + h, base.z, kWhite, art.right, art.bottom, colour2};
}

// Every list's pieces, list by list.
class Arts
{
public:
    explicit Arts(const FringeSet& fringes)
    {
        // Reused between draws like the cells.
        thread_local std::vector<PieceArt> arts;
        arts.clear();
        for (size_t list = 0; list < FringeSet::kListCount; ++list) {
            m_first[list] = static_cast<uint32_t>(arts.size());
            for (const Texture& piece : fringes.Get(static_cast<List>(list)))
                arts.push_back(ArtOf(piece));
        }
        m_first[FringeSet::kListCount] = static_cast<uint32_t>(arts.size());
        m_arts = arts.data();
    }

    // Null for an empty list or a piece without a texture.
    const PieceArt* Find(List list, int32_t column, int32_t row) const
    {
        const size_t n = m_first[list + 1] - m_first[list];
        if (n == 0)
            return nullptr;
        const PieceArt& art = m_arts[m_first[list] + (n > 1 ? VariantOf(n, column, row) : 0)];
        return art.texture ? &art : nullptr;
    }

private:
    std::array<uint32_t, FringeSet::kListCount + 1> m_first{};
    const PieceArt* m_arts = nullptr;
};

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
    // At most four pieces a cell; reused between draws like the cells.
    thread_local std::vector<PieceRequest> requests;
    requests.resize(4 * static_cast<size_t>(c1 - c0) * static_cast<size_t>(r1 - r0));
    PieceRequest* next = requests.data();
    for (int32_t r = r0; r < r1; ++r) {
        const uint32_t* row = layer.cells.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
        for (int32_t c = c0; c < c1; ++c) {
            const uint32_t word = row[c];
            if ((word & kMaterial) == 0)
                continue;
            const Cells::Around around = cells.At(c, r);
            const bool up = r >= 1 && around.OpenU(0, -1);
            const bool down = r < h - 1 && around.OpenD(0, 1);
            const bool left = c >= 1 && around.OpenL(-1, 0);
            const bool right = c < w - 1 && around.OpenR(1, 0);
            // Inside a wall: nothing faces open space (a slope always draws its edge).
            if ((word & kSlope) == 0 && !(up || down || left || right))
                continue;
            const Placer place{next, EnvironmentOf(map, word) << 24, c, r};
            const float x0 = kTileWidth * static_cast<float>(c), y0 = kTileHeight * static_cast<float>(r);
            const float xm = x0 + kTileWidth / 2.0f, ym = y0 + kTileHeight / 2.0f;
            if ((word & kSlope) == 0)
                DrawFlat(around, place, up, down, xm, y0);
            else
                DrawSlope(around, place, word, up, down, xm, ym);
            DrawWalls(around, place, word, left, right, x0, ym);
        }
    }
    const Arts arts(fringes);
    for (const PieceRequest* piece = requests.data(); piece != next; ++piece)
        if (const PieceArt* art = arts.Find(piece->list, piece->c, piece->r))
            WriteArt(batch, *art, piece->place, base);
}

void DrawFringePiece(LightOverlayBatch& batch, const std::vector<Texture>& list, const fpVector2& pivot,
                     const fpVector3& base, const fpVector2& anchor, const fpVector2& flip, uint32_t colour2,
                     int32_t column, int32_t row)
{
    if (list.empty())
        return;
    const PieceArt art = ArtOf(list[list.size() > 1 ? VariantOf(list.size(), column, row) : 0]);
    if (art.texture)
        WriteArt(batch, art, PiecePlace{pivot.x, pivot.y, anchor.x, anchor.y, flip.x, flip.y, colour2}, base);
}

} // namespace vek
