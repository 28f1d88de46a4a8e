#include "game/visual/tiles/FringeDrawing.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/Culling.h"
#include "game/visual/FringeSet.h"
#include "game/visual/tiles/FringeRows.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vek {

namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
constexpr uint64_t kHashKey = 0x9E3779B9u;

using List = FringeSet::List;
using namespace FringeCellBits;

// A room index without a room gives 0. The clamp keeps the value within a byte, since DrawFringes
// shifts it into the top 8 bits: 300 becomes 255 and does not spill over.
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

// What picks a cell's variants.
uint64_t CellHash(int32_t column, int32_t row)
{
    const uint64_t s = kHashKey + static_cast<uint64_t>(static_cast<int64_t>(column));
    return s ^ ((s << 6) + static_cast<uint64_t>(static_cast<int64_t>(row)) + (s >> 2) + kHashKey);
}

// The variant a cell takes of a list of n > 0 pieces.
size_t VariantOf(size_t n, uint64_t hash)
{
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

// Inlined into the quad loop: a call per quad costs as much as its stores.
[[gnu::always_inline]] inline void WriteArt(LightOverlayBatch& batch, const PieceArt& art,
                                            const PiecePlace& piece, const fpVector3& base)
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
        // Reused between draws, as the view's fringes are drawn every frame on the main thread.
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
    const PieceArt* Find(List list, uint64_t cellHash) const
    {
        const size_t n = m_first[list + 1] - m_first[list];
        if (n == 0)
            return nullptr;
        const PieceArt& art = m_arts[m_first[list] + VariantOf(n, cellHash)];
        return art.texture ? &art : nullptr;
    }

private:
    std::array<uint32_t, FringeSet::kListCount + 1> m_first{};
    const PieceArt* m_arts = nullptr;
};

// How a piece sits on its cell: its pivot fraction, its anchor from the cell's top left corner and its flip.
struct Seat
{
    float fx, fy, dx, dy, sx, sy;
};

enum SeatKind : uint8_t
{
    kOnFloor,
    kOnFloorMirrored,
    kOnCeiling,
    kOnCeilingMirrored,
    // A slope's edge, by its flips.
    kEdge,
    kEdgeMirrored,
    kEdgeFlipped,
    kEdgeTurned,
    kOnFloorSlope,
    kOnFloorSlopeMirrored,
    kOnCeilingSlope,
    kOnCeilingSlopeMirrored,
    kOnLeftWall,
    kOnRightWall,
};

constexpr float kMidX = kTileWidth / 2.0f, kMidY = kTileHeight / 2.0f;
constexpr std::array<Seat, 14> kSeats{{
    {0.5f, kThird, kMidX, 0.0f, 1.0f, 1.0f},
    {0.5f, kThird, kMidX, 0.0f, -1.0f, 1.0f},
    {0.5f, kTwoThirds, kMidX, kTileHeight, 1.0f, 1.0f},
    {0.5f, kTwoThirds, kMidX, kTileHeight, -1.0f, 1.0f},
    {0.5f, 0.5f, kMidX, kMidY, 1.0f, 1.0f},
    {0.5f, 0.5f, kMidX, kMidY, -1.0f, 1.0f},
    {0.5f, 0.5f, kMidX, kMidY, 1.0f, -1.0f},
    {0.5f, 0.5f, kMidX, kMidY, -1.0f, -1.0f},
    {0.5f, kThird, kMidX, kMidY, 1.0f, 1.0f},
    {0.5f, kThird, kMidX, kMidY, -1.0f, 1.0f},
    {0.5f, kTwoThirds, kMidX, kMidY, 1.0f, 1.0f},
    {0.5f, kTwoThirds, kMidX, kMidY, -1.0f, 1.0f},
    {kThird, 0.5f, 0.0f, kMidY, 1.0f, 1.0f},
    {kThird, 0.5f, kTileWidth, kMidY, -1.0f, 1.0f},
}};

// What the quads of a cell's pieces share.
struct FringeCell
{
    uint64_t hash;
    uint32_t colour2;
    float x0, y0;
};

// A piece a cell asks for. The pieces are written once all cells are read, in a loop of their own, which
// keeps the reading of the cells apart from the writing of the quads.
struct PieceRequest
{
    uint32_t cell;
    uint8_t list;
    SeatKind seat;
};

// The pieces asked for, in drawing order. Each is stored whether or not it is wanted and only the wanted
// ones are kept, so that the cells' tests need no branches.
class PieceRequests
{
public:
    explicit PieceRequests(size_t cells)
    {
        // At most four pieces a cell, and room for one unwanted past them; reused between draws.
        thread_local std::vector<PieceRequest> requests;
        requests.resize(4 * cells + 1);
        m_first = m_next = requests.data();
    }

    void Add(uint32_t cell, List list, SeatKind seat, bool wanted)
    {
        *m_next = PieceRequest{cell, static_cast<uint8_t>(list), seat};
        m_next += wanted ? 1 : 0;
    }

    const PieceRequest* begin() const { return m_first; }
    const PieceRequest* end() const { return m_next; }

private:
    PieceRequest* m_first;
    PieceRequest* m_next;
};

// Bit k of a row's mask: the cell at bit k.
bool At(uint64_t mask, int k)
{
    return (mask >> k & 1u) != 0;
}

// The lists by whether the fringe goes on past the piece's two ends, indexed by first | second << 1:
// neither, only the first, only the second, both.
using EndLists = std::array<List, 4>;
constexpr EndLists kFloorEnds{List::kFloorDoubleEnd, List::kFloorEnd, List::kFloorEnd, List::kFloor};
constexpr EndLists kCeilingEnds{List::kCeilingDoubleEnd, List::kCeilingEnd, List::kCeilingEnd,
                                List::kCeiling};
// Above, below.
constexpr EndLists kWallEnds{List::kWallDoubleEnd, List::kWallEndBottom, List::kWallEndTop, List::kWall};
// Bottom, top.
constexpr EndLists kFloorSlopeEnds{List::kFloorSlopeDoubleEnd, List::kFloorSlopeEndBottom,
                                   List::kFloorSlopeEndTop, List::kFloorSlope};
constexpr EndLists kCeilingSlopeEnds{List::kCeilingSlopeDoubleEnd, List::kCeilingSlopeEndBottom,
                                     List::kCeilingSlopeEndTop, List::kCeilingSlope};

unsigned Ends(uint64_t first, uint64_t second, int k)
{
    return static_cast<unsigned>(first >> k & 1u) | static_cast<unsigned>(second >> k & 1u) << 1;
}

// A slope's edge on its open side, or on its closed side the slope piece.
void AddSlope(const FringeRows::Row* row, int k, PieceRequests& requests, uint32_t cell, uint32_t word,
              bool up, bool down)
{
    const FringeRows::Tests at = FringeRows::TestsOf(row);
    const auto edge = [](uint64_t goesOn, int bit) {
        return At(goesOn, bit) ? List::kEdge : List::kEdgeDoubleEnd;
    };
    switch (word & kSlopeBits) {
    case 0xE0000000:
        if (down)
            requests.Add(cell, edge(at.ceilingRight, k), kEdgeFlipped, true);
        else
            requests.Add(cell,
                         kFloorSlopeEnds[Ends(at.floorRight, FringeRows::TestsOf(row + 1).floorLeft, k)],
                         kOnFloorSlope, true);
        break;
    case 0xA0000000:
        if (up)
            requests.Add(cell, edge(at.floorRight, k), kEdge, true);
        else
            requests.Add(
                cell, kCeilingSlopeEnds[Ends(FringeRows::TestsOf(row - 1).ceilingLeft, at.ceilingRight, k)],
                kOnCeilingSlopeMirrored, true);
        break;
    case 0x20000000:
        if (up)
            requests.Add(cell, edge(at.floorLeft, k), kEdgeMirrored, true);
        else
            requests.Add(
                cell, kCeilingSlopeEnds[Ends(FringeRows::TestsOf(row - 1).ceilingRight, at.ceilingLeft, k)],
                kOnCeilingSlope, true);
        break;
    default: // 0x60000000
        if (down)
            requests.Add(cell, edge(at.ceilingLeft, k), kEdgeTurned, true);
        else
            requests.Add(cell,
                         kFloorSlopeEnds[Ends(at.floorLeft, FringeRows::TestsOf(row + 1).floorRight, k)],
                         kOnFloorSlopeMirrored, true);
        break;
    }
}

// The pieces of row r's cells in one strip, left to right.
void AddStripRow(const FringeRows& rows, size_t strip, const uint32_t* cellRow, int32_t r, int32_t h,
                 const TileMap& map, FringeCell* cells, uint32_t& cellCount, PieceRequests& requests)
{
    const FringeRows::Row* row = rows.At(strip, r);
    const FringeRows::Row &above = row[-1], &at = row[0], &below = row[1];
    const uint64_t inLayer = rows.InLayer(strip);
    // The sides facing open space inside the layer.
    const uint64_t up = r >= 1 ? above.openUp : 0;
    const uint64_t down = r < h - 1 ? below.openDown : 0;
    const uint64_t left = (at.openLeft & inLayer) << 1;
    const uint64_t right = (at.openRight & inLayer) >> 1;
    // Inside a wall nothing faces open space (a slope always draws its edge).
    uint64_t solid = at.material & rows.Interior(strip) & (at.slope | up | down | left | right);
    if (solid == 0)
        return;
    const FringeRows::Tests tests = FringeRows::TestsOf(row);
    // Whether a wall goes on above and below.
    const uint64_t leftAbove = ~above.openRight & (above.openLeft << 1);
    const uint64_t leftBelow = ~below.openRight & (below.openLeft << 1);
    const uint64_t rightAbove = ~above.openLeft & (above.openRight >> 1);
    const uint64_t rightBelow = ~below.openLeft & (below.openRight >> 1);
    const int32_t first = rows.FirstColumn(strip) - 1;
    const float y0 = kTileHeight * static_cast<float>(r);
    for (; solid != 0; solid &= solid - 1) {
        const int k = std::countr_zero(solid);
        const int32_t c = first + k;
        const uint32_t word = cellRow[c];
        const uint32_t cell = cellCount++;
        cells[cell] = FringeCell{CellHash(c, r), EnvironmentOf(map, word) << 24,
                                 kTileWidth * static_cast<float>(c), y0};
        if ((word & kSlope) == 0) {
            // Mirrored where only the left goes on.
            const unsigned floor = Ends(tests.floorLeft, tests.floorRight, k);
            requests.Add(cell, kFloorEnds[floor], floor == 1 ? kOnFloorMirrored : kOnFloor, At(up, k));
            const unsigned ceiling = Ends(tests.ceilingLeft, tests.ceilingRight, k);
            requests.Add(cell, kCeilingEnds[ceiling], ceiling == 1 ? kOnCeilingMirrored : kOnCeiling,
                         At(down, k));
        } else {
            AddSlope(row, k, requests, cell, word, At(up, k), At(down, k));
        }
        requests.Add(cell, kWallEnds[Ends(leftAbove, leftBelow, k)], kOnLeftWall,
                     At(left, k) && (word & kSlopeSide) != kSlopeSide);
        requests.Add(cell, kWallEnds[Ends(rightAbove, rightBelow, k)], kOnRightWall,
                     At(right, k) && (word & kSlopeSide) != kSlope);
    }
}

// The quads of the pieces asked for, in their order; kept out of the cells' reading, so that the loop keeps
// its values in registers.
[[gnu::noinline]] void WritePieces(LightOverlayBatch& batch, const Arts& arts, const FringeCell* cells,
                                   const PieceRequests& requests, const fpVector3& base)
{
    for (const PieceRequest& piece : requests) {
        const FringeCell& cell = cells[piece.cell];
        const PieceArt* art = arts.Find(static_cast<List>(piece.list), cell.hash);
        if (!art)
            continue;
        const Seat& seat = kSeats[piece.seat];
        WriteArt(batch, *art,
                 PiecePlace{seat.fx, seat.fy, cell.x0 + seat.dx, cell.y0 + seat.dy, seat.sx, seat.sy,
                            cell.colour2},
                 base);
    }
}

} // namespace

// The result is half open, and the added 1 includes the cell the far edge falls in. A view from 0
// to 590 with no offset and no margin gives 0 and floor(4.92 + 1) = 5, so cells 0 to 4.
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
    // A layer wholly out of view ends up with equal ends: with 50 columns, 60 and 70 both become
    // 50 and the width is 0.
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
    const FringeRows rows(layer, c0, r0, c1, r1);
    const size_t count = static_cast<size_t>(c1 - c0) * static_cast<size_t>(r1 - r0);
    // Reused between draws like the rows.
    thread_local std::vector<FringeCell> cellStore;
    cellStore.resize(count);
    FringeCell* cells = cellStore.data();
    uint32_t cellCount = 0;
    PieceRequests requests(count);
    for (int32_t r = r0; r < r1; ++r) {
        const uint32_t* cellRow = layer.cells.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
        for (size_t strip = 0; strip < rows.Strips(); ++strip)
            AddStripRow(rows, strip, cellRow, r, h, map, cells, cellCount, requests);
    }
    WritePieces(batch, Arts(fringes), cells, requests, base);
}

void DrawFringePiece(LightOverlayBatch& batch, const std::vector<Texture>& list, const fpVector2& pivot,
                     const fpVector3& base, const fpVector2& anchor, const fpVector2& flip, uint32_t colour2,
                     int32_t column, int32_t row)
{
    if (list.empty())
        return;
    const PieceArt art = ArtOf(list[VariantOf(list.size(), CellHash(column, row))]);
    if (art.texture)
        WriteArt(batch, art, PiecePlace{pivot.x, pivot.y, anchor.x, anchor.y, flip.x, flip.y, colour2}, base);
}

} // namespace vek
