/*
 * Checks how layer cells and ladders are turned into textured quads grouped in spans. The base
 * fixture has a small tile set on two textures and an empty map; tests paint tile indices into the
 * first layer, run BuildTileSpans and compare edges, texture coordinates and packed colours. The
 * ladder fixture swaps in a taller map and piece coordinates, then calls AddLadderSpans directly.
 * Each tile or piece starts at its own left coordinate, so a quad's u tells which one was drawn.
 */
#include "game/visual/tiles/TileSpans.h"

#include "game/visual/tiles/TileCoordinateList.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vek {
namespace {

constexpr uint32_t kNoTile = TileCell::kTileIndexMask;

// A tile set of tiles on two physical textures: 0 the solid tile and 1 plain on the first, 2 on the second.
// Each tile's coordinates start at its index / 10.
class TileSpansTest : public ::testing::Test
{
protected:
    TileSpansTest()
    {
        // The generator is set up before the map is made, and the destructor undoes the two in
        // reverse.
        Random::InitGlobal(1);
        for (int32_t i = 0; i < 3; ++i)
            m_coordinates.tiles.push_back(Ref(i == 2 ? m_second : m_first, static_cast<float>(i) / 10.0f));
        m_coordinates.tiles.emplace_back(); // 3: did not load
        m_coordinates.solidTile = 0;
        m_map = test::GridTileMap(std::vector<std::string>(6, std::string(8, '.')));
        // Rooms 0 to 2 exist. Room 1 has environment 4, and index 9 used below lies past the end.
        m_map->rooms.resize(3);
        m_map->rooms[1].environmentIndex = 4;
    }

    ~TileSpansTest() override
    {
        // Members are destroyed after this body has run, so without the reset the map would
        // outlive the global generator.
        m_map.reset();
        Random::ShutdownGlobal();
    }

    static TextureRef Ref(const std::shared_ptr<PhysicalTexture>& physical, float left)
    {
        TextureRef ref;
        ref.texture.physical = physical;
        ref.left = left;
        // The four values differ from one another, so an exchange of any two edges shows up in a
        // test.
        ref.top = left + 0.01f;
        ref.right = left + 0.05f;
        ref.bottom = left + 0.06f;
        return ref;
    }
    // Rows of tile indices written into the layer from its top left, the rest empty.
    void Paint(const std::vector<std::vector<uint32_t>>& rows)
    {
        TileMapLayer& layer = *m_map->layers[0];
        // Clearing first lets one test paint several times without cells left from the case
        // before.
        layer.cells.assign(layer.cells.size(), kNoTile);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                layer.cells[c + r * size_t(layer.width)] = rows[r][c];
    }
    std::vector<TextureSpan> Build(float depth = 0.0f)
    {
        m_map->layers[0]->depth = depth;
        std::vector<TextureSpan> spans;
        BuildTileSpans(*m_map, *m_map->layers[0], m_coordinates, 3, fpRect(0, 0, 1920, 1080), spans);
        return spans;
    }
    // Each quad as (x0, y0, x1, y1), span by span.
    static std::vector<std::array<float, 4>> Edges(const std::vector<TextureSpan>& spans)
    {
        std::vector<std::array<float, 4>> edges;
        for (const TextureSpan& span : spans)
            for (const TileQuad& quad : span.quads)
                edges.push_back(
                    {quad.vertices[0].x, quad.vertices[0].y, quad.vertices[3].x, quad.vertices[3].y});
        return edges;
    }

    std::shared_ptr<PhysicalTexture> m_first = std::make_shared<PhysicalTexture>();
    std::shared_ptr<PhysicalTexture> m_second = std::make_shared<PhysicalTexture>();
    TileCoordinateList m_coordinates;
    std::unique_ptr<TileMap> m_map;
};

using Edge = std::array<float, 4>;

TEST_F(TileSpansTest, SolidRunsMergeWithinAChunkOnly)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<uint32_t>> rows;
        std::vector<Edge> edges;
    };
    const uint32_t S = 0, P = 1, _ = kNoTile;
    // Solid cells join along a row first, then rows with the same start and end join downwards. In
    // the first case columns 2 to 6 are solid and a chunk border lies at column 4, x = 480, so the
    // run is cut into 240 to 480 and 480 to 840.
    const Case cases[] = {
        {"a row across the chunk border", {{_, _, S, S, S, S, S, _}}, {{240, 0, 480, 60}, {480, 0, 840, 60}}},
        {"equal rows become one quad", {{S, S, _}, {S, S, _}}, {{0, 0, 240, 120}}},
        {"a longer row stays apart", {{S, S, _}, {S, S, S}}, {{0, 0, 240, 60}, {0, 60, 360, 120}}},
        {"plain tiles never merge", {{P, P}}, {{0, 0, 120, 60}, {120, 0, 240, 60}}},
        {"a gap breaks a run", {{S, _, S}}, {{0, 0, 120, 60}, {240, 0, 360, 60}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Paint(each.rows);
        EXPECT_EQ(Edges(Build()), each.edges);
    }
}

TEST_F(TileSpansTest, CellsWithoutADrawableTileGiveNoQuad)
{
    // In turn: an empty cell, a tile that did not load, an index past the list, and index 1023
    // with a flip bit, which must not make it drawable. Tile 2 in column 4 remains, at x = 480.
    Paint({{kNoTile, 3, 4, 1023 | TileCell::kFlipX, 2}});
    const std::vector<TextureSpan> spans = Build();
    // The first texture got no quad, so no empty span may be left for it.
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(Edges(spans), (std::vector<Edge>{{480, 0, 600, 60}}));
    EXPECT_EQ(spans[0].texture.physical, m_second);
    EXPECT_EQ(spans[0].owner, m_map.get());
    EXPECT_FALSE(spans[0].isLadder);
}

TEST_F(TileSpansTest, FlipBitsExchangeTheTextureCoordinates)
{
    struct Case
    {
        const char* name;
        uint32_t bits;
        // u of vertex 0 and 2, v of vertex 0 and 1.
        std::array<float, 4> uv;
    };
    // The coordinates of tile 1 as Ref(…, 0.1) makes them.
    const float l = 0.1f, r = 0.15f, t = 0.11f, b = 0.16f;
    const Case cases[] = {
        {"none", 0, {l, r, t, b}},
        {"horizontal", TileCell::kFlipX, {r, l, t, b}},
        {"vertical", TileCell::kFlipY, {l, r, b, t}},
        {"both turn it by 180 degrees", TileCell::kFlipX | TileCell::kFlipY, {r, l, b, t}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Paint({{1 | each.bits}});
        const std::vector<TextureSpan> spans = Build();
        const TileQuad& quad = spans.at(0).quads.at(0);
        EXPECT_FLOAT_EQ(quad.vertices[0].u, each.uv[0]);
        EXPECT_FLOAT_EQ(quad.vertices[2].u, each.uv[1]);
        EXPECT_FLOAT_EQ(quad.vertices[0].v, each.uv[2]);
        EXPECT_FLOAT_EQ(quad.vertices[1].v, each.uv[3]);
        // Vertex 3 has the u of vertex 2 and the v of vertex 1, so the quad stays a rectangle
        // under each flip.
        EXPECT_FLOAT_EQ(quad.vertices[3].u, each.uv[1]);
        EXPECT_FLOAT_EQ(quad.vertices[3].v, each.uv[3]);
    }
}

TEST_F(TileSpansTest, Colour2CarriesTheSlotTheSolidMarkAndTheRoomsEnvironment)
{
    // The room index sits above the tile index in the same cell value, so the two are simply
    // combined by or.
    const uint32_t room1 = 1u << TileCell::kRoomIndexShift, room9 = 9u << TileCell::kRoomIndexShift;
    Paint({{0 | room1, kNoTile, 1 | room1, 1 | room9}});
    const std::vector<TextureSpan> spans = Build();
    std::vector<uint32_t> colours;
    for (const TileQuad& quad : spans.at(0).quads) {
        for (const LightOverlayVertex& vertex : quad.vertices)
            EXPECT_EQ(vertex.color2, quad.vertices[0].color2);
        EXPECT_EQ(quad.vertices[0].color, 0xFFFFFFFFu);
        colours.push_back(quad.vertices[0].color2);
    }
    // The top byte is the environment, bit 16 the solid mark and the low part the slot, 3. The
    // solid tile in room 1 gives 04 01 0003 and the plain one 04 00 0003.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x04010003u, 0x04000003u, 0x00000003u}))
        << "a room past the rooms has no environment";
}

TEST_F(TileSpansTest, ASpansRectangleCoversItsChunkGrownForTheLayersDepth)
{
    Paint({{1, kNoTile, 1}, {kNoTile, 1}});
    // The span is copied, because the vector returned by Build lives only to the end of this
    // statement.
    const TextureSpan flat = Build().at(0);
    // The painted cells reach from column 0 to 2 and over two rows, so the rectangle is 3 * 120 by
    // 2 * 60.
    EXPECT_EQ(flat.rect, fpRect(0, 0, 360, 120));
    const TextureSpan deep = Build(100.0f).at(0);
    // The margin is 0.65 per unit of depth, so 65 across and 65 / aspect = 36.5625 down, on both
    // sides.
    const float m = 65.0f, aspect = 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(deep.rect.x, -m);
    EXPECT_FLOAT_EQ(deep.rect.y, -m / aspect);
    EXPECT_FLOAT_EQ(deep.rect.width, 360 + 2 * m);
    EXPECT_FLOAT_EQ(deep.rect.height, 120 + 2 * m / aspect);
    EXPECT_FLOAT_EQ(deep.quads[0].vertices[0].z, 100.0f);
}

// Ladder pieces carry their own coordinates: bottom 0.1, platform 0.2, mids 0.3 and 0.4, ends 0.5 and 0.6.
class LadderSpansTest : public TileSpansTest
{
protected:
    LadderSpansTest()
    {
        // This replaces the base fixture's map, so its rooms must be set up again.
        m_map = test::GridTileMap(std::vector<std::string>(8, std::string(4, '.')));
        m_map->rooms.resize(2);
        m_map->rooms[1].environmentIndex = 4;
        m_coordinates.ladderBottom = Ref(m_first, 0.1f);
        m_coordinates.ladderPlatform = Ref(m_first, 0.2f);
        m_coordinates.ladderMids = {Ref(m_first, 0.3f), Ref(m_first, 0.4f)};
        // With one end in the list, 0.5 is the only value an end piece can show.
        m_coordinates.ladderEnds = {Ref(m_first, 0.5f)};
    }
    // The pieces' left coordinates and top edges, in span order, of a ladder standing on row 7 of column 1.
    std::vector<std::pair<float, float>> Pieces(int32_t height, std::vector<TextureSpan>* out = nullptr)
    {
        std::vector<TextureSpan> spans;
        // x = 180 is the middle of column 1, and y = 480 is the lower edge of row 7, so the lowest
        // piece has its top at 420.
        AddLadderSpans(*m_map, m_coordinates, 2, fpVector2(180.0f, 480.0f), height, spans);
        std::vector<std::pair<float, float>> pieces;
        for (const TextureSpan& span : spans) {
            EXPECT_TRUE(span.isLadder);
            for (const TileQuad& quad : span.quads) {
                EXPECT_EQ(quad.vertices[0].x, 120.0f);
                EXPECT_EQ(quad.vertices[3].x, 240.0f);
                EXPECT_EQ(quad.vertices[3].y - quad.vertices[0].y, 60.0f);
                EXPECT_EQ(quad.vertices[0].color2 & 0xFFFFu, 2u);
                // Rounding to one decimal makes the stored float equal to the literals in the
                // expected lists.
                pieces.emplace_back(std::round(quad.vertices[0].u * 10.0f) / 10.0f, quad.vertices[0].y);
            }
        }
        if (out)
            *out = std::move(spans);
        return pieces;
    }
};

using Piece = std::pair<float, float>;

TEST_F(LadderSpansTest, PiecesStackFromTheBottomWithMidsTakingTurns)
{
    // A ladder of four tiles gives five pieces: bottom, two mids and platform on its own rows, and
    // the end one row above, at 180.
    EXPECT_EQ(Pieces(4),
              (std::vector<Piece>{{0.1f, 420}, {0.3f, 360}, {0.4f, 300}, {0.2f, 240}, {0.5f, 180}}));
    m_coordinates.ladderMids.resize(1);
    EXPECT_EQ(Pieces(4),
              (std::vector<Piece>{{0.1f, 420}, {0.3f, 360}, {0.3f, 300}, {0.2f, 240}, {0.5f, 180}}));
}

TEST_F(LadderSpansTest, ALadderOfOneTileHasItsPlatformOnItsBottom)
{
    // Bottom and platform share row 7, and no row is left for a mid.
    EXPECT_EQ(Pieces(1), (std::vector<Piece>{{0.1f, 420}, {0.2f, 420}, {0.5f, 360}}));
}

TEST_F(LadderSpansTest, MissingPiecesAreSkippedAndAHeightPastTheLayerIsCut)
{
    m_coordinates.ladderBottom = TextureRef();
    m_coordinates.ladderMids.clear();
    // The remaining pieces keep their places: the platform's top is at 480 - 3 * 60 = 300, with
    // the end above it.
    EXPECT_EQ(Pieces(3), (std::vector<Piece>{{0.2f, 300}, {0.5f, 240}}));
    // The layer has eight rows, so the height is cut to 8 and the platform lands at y = 0, while
    // the end piece is still added.
    const std::vector<Piece> cut = Pieces(1000);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].second, 420.0f - 60.0f * 7) << "the platform of an eight-tile ladder";
    EXPECT_TRUE(Pieces(0).empty());
    EXPECT_TRUE(Pieces(-5).empty());
}

TEST_F(LadderSpansTest, ALandingAboveAMidRowTakesThePlatformPiece)
{
    // The landing is marked on row 4, and the mid row below it, row 5 with its top at 300, shows
    // the platform piece. That row still uses up its turn: row 4 gets 0.3 again, not 0.4.
    m_map->GetCell(iVector2(1, 4))->kindBits |= 4;
    EXPECT_EQ(Pieces(5), (std::vector<Piece>{
                             {0.1f, 420}, {0.3f, 360}, {0.2f, 300}, {0.3f, 240}, {0.2f, 180}, {0.5f, 120}}));
}

TEST_F(LadderSpansTest, ATextureChangeClosesTheSpanAtItsExactBounds)
{
    m_coordinates.ladderMids = {Ref(m_second, 0.3f)};
    std::vector<TextureSpan> spans;
    Pieces(3, &spans);
    // Spans follow the stack, so bottom and platform stay apart although both use the first
    // texture: the mid lies between them.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].rect, fpRect(120, 420, 120, 60));
    EXPECT_EQ(spans[1].texture.physical, m_second);
    // Platform at 300 and end at 240 make 120 in height, with no margin added.
    EXPECT_EQ(spans[2].rect, fpRect(120, 240, 120, 120)) << "platform and end";
    EXPECT_EQ(spans[2].owner, m_map.get());
}

TEST_F(LadderSpansTest, APiecesEnvironmentIsThatOfTheForegroundCellBesideIt)
{
    TileMapLayer& layer = *m_map->layers[0];
    // Column 1 of row 6 in a layer four cells wide. The cell holds no tile, yet its room still
    // counts.
    layer.cells[1 + 6 * 4] |= 1u << TileCell::kRoomIndexShift;
    std::vector<TextureSpan> spans;
    Pieces(2, &spans);
    ASSERT_EQ(spans.at(0).quads.size(), 3u);
    // Quads 0, 1 and 2 stand in rows 7, 6 and 5, so only the middle one lies beside the cell of
    // room 1 and takes environment 4.
    EXPECT_EQ(spans[0].quads[0].vertices[0].color2 >> 24, 0u) << "the foot stands in row 7";
    EXPECT_EQ(spans[0].quads[1].vertices[0].color2 >> 24, 4u);
    EXPECT_EQ(spans[0].quads[2].vertices[0].color2 >> 24, 0u);
}

} // namespace
} // namespace vek
