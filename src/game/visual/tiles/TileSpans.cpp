/*
 * Turns a layer's cells and its ladders into textured quads, grouped into spans that are culled
 * and drawn as units. BuildTileSpans cuts the layer into chunks, and BuildChunk makes one span per
 * texture in each; AddLadderSpans stacks pieces upwards and lets LadderSpanWriter split them by
 * texture. Both paths place their quads with WriteTileQuad and then set colour2, with the slot in
 * the low byte and the environment number in the top one. Positions are map-local pixels, and
 * results are appended, so clearing the list is up to the caller.
 */
#include "game/visual/tiles/TileSpans.h"

#include "game/visual/Culling.h"
#include "game/visual/TextureRef.h"
#include "game/visual/tiles/TileCoordinateList.h"
#include "game/world/entities/Entity.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vek {

namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
// A full chunk covers 480 by 360 pixels. Larger chunks mean fewer spans to test, but more quads
// drawn outside the view.
constexpr int32_t kChunkColumns = 4;
constexpr int32_t kChunkRows = 6;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The walk graph's mark on a cell where a ladder has a landing.
constexpr int32_t kPlatformNode = 4;

uint32_t EnvironmentOfRoom(const TileMap& map, uint32_t room)
{
    if (room >= map.rooms.size())
        return 0;
    // The clamp keeps the number within the one byte that callers shift it into.
    return static_cast<uint32_t>(std::clamp(map.rooms[room].environmentIndex, 0, 255));
}

void SetColour2(TileQuad& quad, uint32_t colour2)
{
    for (LightOverlayVertex& vertex : quad.vertices)
        vertex.color2 = colour2;
}

// The returned reference lasts until the next call, which may grow the vector and move its spans.
// A new span has no owner yet, and BuildChunk recognises it by that.
TextureSpan& SpanFor(std::vector<TextureSpan>& chunk, const Texture& texture)
{
    for (TextureSpan& span : chunk)
        if (span.texture.physical == texture.physical)
            return span;
    TextureSpan& span = chunk.emplace_back();
    span.texture = texture;
    return span;
}

bool SameCorner(const LightOverlayVertex& a, const LightOverlayVertex& b)
{
    // An exact comparison: corners that differ by a rounding error count as different, and their
    // quads simply stay apart.
    return a.x == b.x && a.y == b.y;
}

// A solid quad directly above one of the same width takes it in.
void MergeSolidColumns(std::vector<TileQuad>& quads)
{
    // Goes from the end so that a merged quad can itself be taken in by the one above: of three
    // stacked quads the third joins the second, then the second joins the first. Just neighbours
    // in the list are compared, so another quad between two of them keeps them apart.
    for (size_t n = quads.size(); n >= 2; --n) {
        TileQuad& above = quads[n - 2];
        const TileQuad& below = quads[n - 1];
        const bool solid = (above.vertices[3].color2 & kSolidTileMark) != 0 &&
                           (below.vertices[2].color2 & kSolidTileMark) != 0;
        if (!solid || !SameCorner(above.vertices[3], below.vertices[2]) ||
            !SameCorner(above.vertices[1], below.vertices[0]))
            continue;
        // Vertices 1 and 3 are the lower corners, so moving them down stretches the upper quad
        // over the lower one, which is then erased.
        above.vertices[1].y = below.vertices[3].y;
        above.vertices[3].y = below.vertices[3].y;
        quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(n - 1));
    }
}

fpRect QuadBounds(const std::vector<TileQuad>& quads)
{
    // Starts from a real corner, so the origin is not drawn into the box. The list must not be
    // empty; Close checks that first.
    fpRect bounds(quads.front().vertices[0].x, quads.front().vertices[0].y, 0.0f, 0.0f);
    for (const TileQuad& quad : quads)
        bounds = UnionOf(bounds, fpRect(quad.vertices[0].x, quad.vertices[0].y,
                                        quad.vertices[3].x - quad.vertices[0].x,
                                        quad.vertices[3].y - quad.vertices[0].y));
    return bounds;
}

void BuildChunk(const TileMap& map, const TileMapLayer& layer, const TileCoordinateList& coordinates,
                uint8_t slot, const fpRect& screen, int32_t c0, int32_t r0, std::vector<TextureSpan>& chunk,
                std::vector<TextureSpan>& spans)
{
    chunk.clear();
    const size_t tileCount = coordinates.tiles.size();
    for (int32_t r = r0; r < std::min(r0 + kChunkRows, layer.height); ++r) {
        const float y0 = layer.pixelOffset.y + kTileHeight * static_cast<float>(r);
        // Reset for each row, so a run of solid tiles does not cross into the next one. The type
        // is wider than a tile index, so -1 cannot equal one.
        int64_t previous = -1;
        for (int32_t c = c0; c < std::min(c0 + kChunkColumns, layer.width); ++c) {
            const uint32_t word = layer.cells[static_cast<size_t>(c + r * layer.width)];
            const uint32_t t = word & TileCell::kTileIndexMask;
            // An index outside the tile set or a tile without a texture leaves a gap, which also
            // ends a solid run.
            if (t >= tileCount || !coordinates.tiles[t].texture.physical) {
                previous = -1;
                continue;
            }
            const TextureRef& tile = coordinates.tiles[t];
            const float x0 = layer.pixelOffset.x + kTileWidth * static_cast<float>(c);
            const fpRect cellRect(x0, y0, kTileWidth, kTileHeight);
            TextureSpan& span = SpanFor(chunk, tile.texture);
            // The first cell sets the rectangle; uniting it with the default one would bring in an
            // area that the span does not cover.
            if (!span.owner) {
                span.owner = &map;
                span.rect = cellRect;
            } else {
                span.rect = UnionOf(span.rect, cellRect);
            }
            const bool solid = static_cast<int32_t>(t) == coordinates.solidTile;
            // The left neighbour was the same tile and so went into this same span, which makes
            // its last quad the one to widen. Solid tiles in columns 0 to 2 become a single quad
            // 360 pixels wide.
            if (solid && previous == static_cast<int64_t>(t)) {
                span.quads.back().vertices[2].x = x0 + kTileWidth;
                span.quads.back().vertices[3].x = x0 + kTileWidth;
                continue;
            }
            TileQuad& quad = span.quads.emplace_back();
            WriteTileQuad(quad, tile, fpVector2(x0, y0), fpVector2(x0 + kTileWidth, y0 + kTileHeight),
                          layer.depth);
            // The shift binds tighter than the bitwise or, so just the environment number moves
            // up: slot 3 with environment 5 gives 0x05000003 for a tile that is not solid.
            SetColour2(quad, slot | (solid ? kSolidTileMark : 0u) |
                                 EnvironmentOfRoom(map, TileCell::RoomIndexOf(word)) << 24);
            // Flipping exchanges texture coordinates and leaves the corners in place, because run
            // widening, merging and QuadBounds rely on the corner order.
            if ((word & TileCell::kFlipX) != 0) {
                std::swap(quad.vertices[0].u, quad.vertices[2].u);
                std::swap(quad.vertices[1].u, quad.vertices[3].u);
            }
            if ((word & TileCell::kFlipY) != 0) {
                std::swap(quad.vertices[0].v, quad.vertices[1].v);
                std::swap(quad.vertices[2].v, quad.vertices[3].v);
            }
            previous = t;
        }
    }
    for (TextureSpan& span : chunk) {
        // The rectangle covers all of the span's cells by now, so the depth is applied once.
        // Merging changes the number of quads but not the area they cover.
        span.rect = ExpandForDepth(screen, span.rect, layer.depth);
        MergeSolidColumns(span.quads);
        spans.push_back(std::move(span));
    }
}

// Pieces of one texture go into one span; a piece of another texture closes it.
class LadderSpanWriter
{
public:
    LadderSpanWriter(const TileMap& map, std::vector<TextureSpan>& spans) : m_map(map), m_spans(spans) {}
    // Hands over the last open span. Without it the pieces added since the last change of texture
    // would be lost.
    ~LadderSpanWriter() { Close(); }
    LadderSpanWriter(const LadderSpanWriter&) = delete;
    LadderSpanWriter& operator=(const LadderSpanWriter&) = delete;

    void Add(const TextureRef& piece, const fpVector2& topLeft, const fpVector2& bottomRight,
             uint32_t colour2)
    {
        // A piece without a texture is skipped before the comparison, so it does not close the
        // running span.
        if (!piece.texture.physical)
            return;
        if (m_running.texture.physical != piece.texture.physical) {
            Close();
            m_running.texture = piece.texture;
        }
        TileQuad& quad = m_running.quads.emplace_back();
        WriteTileQuad(quad, piece, topLeft, bottomRight, 0.0f);
        SetColour2(quad, colour2);
    }

private:
    void Close()
    {
        if (!m_running.quads.empty()) {
            m_running.rect = QuadBounds(m_running.quads);
            m_running.owner = &m_map;
            m_running.isLadder = true;
            m_spans.push_back(std::move(m_running));
        }
        // Starts afresh after the move, so that no quads or owner of the finished span carry over.
        m_running = TextureSpan();
    }

    const TileMap& m_map;
    std::vector<TextureSpan>& m_spans;
    TextureSpan m_running;
};

} // namespace

void WriteTileQuad(TileQuad& quad, const TextureRef& texture, const fpVector2& topLeft,
                   const fpVector2& bottomRight, float z)
{
    // The corner order is upper left, lower left, upper right, lower right, and the code above
    // depends on it. The colour2 value is not set here; callers do that afterwards.
    const float xs[] = {topLeft.x, topLeft.x, bottomRight.x, bottomRight.x};
    const float ys[] = {topLeft.y, bottomRight.y, topLeft.y, bottomRight.y};
    const float us[] = {texture.left, texture.left, texture.right, texture.right};
    const float vs[] = {texture.top, texture.bottom, texture.top, texture.bottom};
    for (size_t i = 0; i < 4; ++i) {
        LightOverlayVertex& vertex = quad.vertices[i];
        vertex.x = xs[i];
        vertex.y = ys[i];
        vertex.z = z;
        vertex.color = kOpaqueWhite;
        vertex.u = us[i];
        vertex.v = vs[i];
    }
}

void BuildTileSpans(const TileMap& map, const TileMapLayer& layer, const TileCoordinateList& coordinates,
                    uint8_t slot, const fpRect& screen, std::vector<TextureSpan>& spans)
{
    // BuildChunk reads cells by row and column without checking the index, so a layer with fewer
    // cells than its size calls for gets no spans.
    if (layer.cells.size() < static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height))
        return;
    std::vector<TextureSpan> chunk;
    for (int32_t r0 = 0; r0 < layer.height; r0 += kChunkRows)
        for (int32_t c0 = 0; c0 < layer.width; c0 += kChunkColumns)
            BuildChunk(map, layer, coordinates, slot, screen, c0, r0, chunk, spans);
}

void AddLadderSpans(TileMap& map, const TileCoordinateList& coordinates, uint8_t slot,
                    const fpVector2& offset, int32_t height, std::vector<TextureSpan>& spans)
{
    const TileMapLayer* foreground = map.GetForegroundLayer();
    // Without a foreground layer n is 0 and the function returns, so colour2At can use the pointer
    // unchecked.
    const int32_t n = std::min(height, foreground ? foreground->height : 0);
    if (n < 1)
        return;
    // Place 0 is the ladder's foot and k counts upwards. With an offset of (180, 300) the base is
    // 4, so piece 0 covers y 240 to 300 and piece 1 covers 180 to 240, both from x 120 to 240; the
    // column is 1 and the foot row 4.
    const float base = offset.y / kTileHeight - 1.0f;
    const int32_t column = FloorToTile(offset.x / kTileWidth);
    const int32_t footRow = FloorToTile((offset.y - 30.0f) / kTileHeight);
    const auto colour2At = [&](int32_t k) {
        const uint32_t room = foreground->GetRoomIndex(iVector2(column, footRow - k));
        return slot | EnvironmentOfRoom(map, room) << 24;
    };
    LadderSpanWriter writer(map, spans);
    const auto add = [&](const TextureRef& piece, int32_t k) {
        const float top = kTileHeight * (base - static_cast<float>(k));
        writer.Add(piece, fpVector2(offset.x - 60.0f, top), fpVector2(offset.x + 60.0f, top + kTileHeight),
                   colour2At(k));
    };
    add(coordinates.ladderBottom, 0);
    const bool hasPlatform = coordinates.ladderPlatform.texture.physical != nullptr;
    size_t p = 0;
    // With n = 5 the bottom takes place 0, the middle pieces 1 to 3, the platform 4, and the end
    // pieces go on from 5.
    for (int32_t k = 1; k <= n - 2 && !coordinates.ladderMids.empty(); ++k) {
        const GraphNode* above = map.GetCell(iVector2(column, footRow - k - 1));
        // A landing is recognised by the mark on the cell one row above this piece.
        const bool landing = above && (above->kindBits & kPlatformNode) != 0 && hasPlatform;
        add(landing ? coordinates.ladderPlatform : coordinates.ladderMids[p], k);
        // Moves on even when a platform took the place, so the pattern keeps its step: with three
        // middle pieces and a landing at 2, the order is first, platform, third.
        p = (p + 1) % coordinates.ladderMids.size();
    }
    add(coordinates.ladderPlatform, n - 1);
    for (size_t i = 0; i < coordinates.ladderEnds.size(); ++i)
        add(coordinates.ladderEnds[i], n + static_cast<int32_t>(i));
}

} // namespace vek
