/*
 * Checks which fringe pieces are drawn along the borders of solid cells, where, and how they are
 * flipped. A test paints a layer with symbols, Draw runs DrawFringes into a new batch and turns
 * the quads back into Drawn records, and these are compared in drawing order or counted. Reading a
 * piece back depends on the fixture's page, where a piece's place in the row is also its list's
 * number. The last tests look at the filled lists and at the cell rectangle of a view.
 */
#include "game/visual/tiles/FringeDrawing.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/FringeSet.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/FringeFolder.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vek {
namespace {

using L = FringeSet::List;

constexpr uint32_t kSolid = 0x2000000;
// Past the twenty first pieces: floor_02, floor_03 and wall_03.
constexpr int32_t kFloor2 = FringeSet::kListCount, kFloor3 = kFloor2 + 1;

// A quad read back from the batch: the piece's index on the page, the cell that holds the quad's
// centre, and -1 for a flip along x or y, otherwise 1. The flips are exactly 1 or -1, so the
// defaulted comparison of floats is reliable.
struct Drawn
{
    int32_t piece;
    int32_t column;
    int32_t row;
    float sx;
    float sy;
    bool operator==(const Drawn&) const = default;
};

// Lets GoogleTest print readable pieces when a comparison fails; it has to be in Drawn's namespace
// to be found.
std::ostream& operator<<(std::ostream& out, const Drawn& d)
{
    return out << "{" << d.piece << " at " << d.column << "," << d.row << " flip " << d.sx << "," << d.sy
               << "}";
}

// A fringe folder whose piece i is list i's first piece, then the extras; a 5 x 5 layer on which every case
// is drawn.
class FringesTest : public ::testing::Test
{
protected:
    FringesTest()
    {
        // The global generator is set up before the map is made, with a fixed seed so that runs
        // repeat.
        Random::InitGlobal(1);
        m_fringes.Fill("Tiles/fringe", m_folder.textures);
        m_map = test::GridTileMap(std::vector<std::string>(5, "....."));
    }
    ~FringesTest() override
    {
        // Members are destroyed only after this body, so the map is released by hand to keep it
        // from outliving the global generator.
        m_map.reset();
        Random::ShutdownGlobal();
    }
    static std::vector<std::string> Pieces()
    {
        std::vector<std::string> pieces = test::FringeFolder::EveryList(1);
        pieces.insert(pieces.end(), {"floor_02", "floor_03", "wall_03"});
        return pieces;
    }
    // Overwrites the whole word of a painted cell, so a full picture leaves nothing of the one
    // before. The stride is fixed at 5, which makes it unfit for wider layers.
    void Paint(const std::vector<std::string>& rows)
    {
        TileMapLayer& layer = *m_map->layers[0];
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char s = rows[r][c];
                uint32_t word = s == '#' ? kSolid : 0;
                // The symbol is the top hex digit of the word: E, A, 2 and 6 put 7, 5, 1 and 3
                // into bits 29 to 31, on top of the solid bit.
                if (s == 'E' || s == 'A' || s == '2' || s == '6')
                    word = kSolid | (s == 'E'   ? 0xE0000000
                                     : s == 'A' ? 0xA0000000
                                     : s == '2' ? 0x20000000
                                                : 0x60000000);
                layer.cells[c + r * 5] = word;
            }
    }
    std::vector<Drawn> Draw(bool withWalls = true, const iRect& cells = iRect(0, 0, 5, 5))
    {
        LightOverlayBatch batch(1024);
        DrawFringes(batch, m_fringes, *m_map, *m_map->layers[0], cells, fpVector3(0, 0, 2));
        std::vector<Drawn> drawn;
        for (int32_t i = 0; i < batch.GetQuadCount(); ++i) {
            const LightOverlayVertex* v = batch.GetQuad(i).vertices.data();
            // Pieces lie side by side on the page, so the left edge in u, scaled to pixels and
            // divided by the piece size, is the index; rounding absorbs the float error. Flips
            // move the positions and not u, so vertex 0 still has the piece's left edge.
            const int32_t piece = static_cast<int32_t>(std::lround(
                v[0].u * static_cast<float>(m_folder.pageWidth) / test::FringeFolder::kPieceSize));
            const float sx = v[2].x < v[0].x ? -1.0f : 1.0f, sy = v[1].y < v[0].y ? -1.0f : 1.0f;
            // Vertices 0 and 3 are opposite corners, so their mean is the centre whatever the
            // flips. A centre at (300, 150) is cell (2, 2), and floor keeps a centre left of the
            // layer in column -1 instead of 0.
            const float cx = (v[0].x + v[3].x) / 2.0f, cy = (v[0].y + v[3].y) / 2.0f;
            EXPECT_EQ(v[0].z, 2.0f);
            // Relies on the wall lists having consecutive numbers from kWall to kWallEndTop.
            const bool wall = piece >= int32_t(L::kWall) && piece <= int32_t(L::kWallEndTop);
            if (wall && !withWalls)
                continue;
            drawn.push_back({piece, static_cast<int32_t>(std::floor(cx / 120.0f)),
                             static_cast<int32_t>(std::floor(cy / 60.0f)), sx, sy});
        }
        return drawn;
    }

    test::LogCapture m_log;
    // Declared before m_fringes, so the pieces exist before the set is filled from them and go
    // only after it.
    test::FringeFolder m_folder{"fringe", Pieces()};
    FringeSet m_fringes;
    std::unique_ptr<TileMap> m_map;
};

TEST_F(FringesTest, ALoneCellGetsDoubleEndsOnEverySide)
{
    Paint({".....", ".....", "..#..", ".....", "....."});
    const std::vector<Drawn> drawn = Draw();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].piece, L::kFloorDoubleEnd);
    EXPECT_EQ(drawn[1].piece, L::kCeilingDoubleEnd);
    // Both walls have their centre inside the cell, so they share its column and differ only in
    // the flip.
    EXPECT_EQ(drawn[2], (Drawn{L::kWallDoubleEnd, 2, 2, 1, 1}));
    EXPECT_EQ(drawn[3], (Drawn{L::kWallDoubleEnd, 2, 2, -1, 1}));
}

TEST_F(FringesTest, ARunGetsEndsAtItsSidesTheRightOneMirrored)
{
    Paint({".....", ".....", ".###.", "#####", "#####"});
    // Row 3 is covered from column 1 to 3, which leaves columns 0 and 4 as runs of one cell. The
    // middle piece can be named exactly because the variant's hash, spelled out in
    // AFloorKeepsItsVariantsByCell, gives 0 for column 2.
    EXPECT_EQ(Draw(false), (std::vector<Drawn>{{L::kFloorEnd, 1, 2, 1, 1},
                                               {L::kFloor, 2, 2, 1, 1},
                                               {L::kFloorEnd, 3, 2, -1, 1},
                                               {L::kFloorDoubleEnd, 0, 3, 1, 1},
                                               {L::kFloorDoubleEnd, 4, 3, 1, 1}}));
}

TEST_F(FringesTest, ARunWiderThanAWordKeepsItsMiddleWhereverTheViewCutsIt)
{
    // A floor from column 1 to 128 on solid ground, in a layer wider than 64 columns.
    constexpr int32_t kWidth = 130;
    const std::vector<std::string> rows = {std::string(kWidth, '.'), "." + std::string(kWidth - 2, '#') + ".",
                                           std::string(kWidth, '#')};
    // The cells are written here because Paint counts five to a row.
    m_map = test::GridTileMap(rows);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int32_t c = 0; c < kWidth; ++c)
            m_map->layers[0]->cells[size_t(c) + r * kWidth] = rows[r][size_t(c)] == '#' ? kSolid : 0;
    // Any of the floor's variants.
    constexpr int32_t kMiddle = -1;
    const auto isMiddle = [](int32_t piece) {
        return piece == L::kFloor || piece == kFloor2 || piece == kFloor3;
    };
    // The views cut the run at different places: the second starts inside it at column 60, the
    // fourth shows only columns 62 to 64, and the last reaches past every edge of the layer. A cut
    // must not turn a middle piece into an end.
    const iRect views[] = {
        {0, 0, kWidth, 3}, {60, 0, 70, 3}, {1, 0, 64, 3}, {62, 1, 3, 1}, {-5, -5, 200, 20}};
    for (const iRect& view : views) {
        SCOPED_TRACE(testing::Message() << "view at " << view.x << " width " << view.width);
        std::vector<Drawn> expected;
        // What is expected is clipped to the layer. Row 0 is left out since it has no solid cell.
        const int32_t c0 = std::max(view.x, 0), c1 = std::min(view.x + view.width, kWidth);
        for (int32_t r = std::max(view.y, 1); r < std::min(view.y + view.height, 3); ++r)
            for (int32_t c = c0; c < c1; ++c)
                if (r == 1 && c >= 1 && c <= kWidth - 2)
                    expected.push_back({c == 1 || c == kWidth - 2 ? int32_t(L::kFloorEnd) : kMiddle, c, 1,
                                        c == kWidth - 2 ? -1.0f : 1.0f, 1.0f});
                else if (r == 2 && (c == 0 || c == kWidth - 1))
                    expected.push_back({L::kFloorDoubleEnd, c, 2, 1.0f, 1.0f});
        std::vector<Drawn> drawn = Draw(false, view);
        // Which variant a column takes is not at issue here, so the floor's three pieces become
        // -1, which is no piece's index.
        for (Drawn& d : drawn)
            d.piece = isMiddle(d.piece) ? kMiddle : d.piece;
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(FringesTest, TheLayersEdgesGetNoFringe)
{
    Paint({"#####", "#####", "#####", "#####", "#####"});
    EXPECT_TRUE(Draw().empty());
    // Each corner cell is a run of its own with one open side along its row and one along its
    // column; the other two sides face the layer's edge.
    Paint({"#...#", ".....", ".....", ".....", "#...#"});
    const std::vector<Drawn> drawn = Draw();
    const auto count = [&](int32_t piece) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.piece == piece; });
    };
    EXPECT_EQ(count(L::kFloorDoubleEnd), 2) << "only the bottom row's cells have a floor";
    EXPECT_EQ(count(L::kCeilingDoubleEnd), 2) << "only the top row's cells have a ceiling";
    EXPECT_EQ(count(L::kWallDoubleEnd), 4) << "no wall outside the first or last column";
}

// The open cases use one edge piece in all four flips: E is (1, -1), A (1, 1), 2 (-1, 1) and 6
// (-1, -1). With ground below or a roof above, a slope piece replaces it and only the x flip
// remains, E mirroring 6 and 2 mirroring A.
TEST_F(FringesTest, EachSlopePatternPicksItsPieceAndFlip)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        Drawn expected;
    };
    const Case cases[] = {
        {"E over open space",
         {".....", ".....", "..E..", ".....", "....."},
         {L::kEdgeDoubleEnd, 2, 2, 1, -1}},
        {"E on ground", {".....", ".....", "..E..", "..#..", "....."}, {L::kFloorSlopeDoubleEnd, 2, 2, 1, 1}},
        {"A under open space",
         {".....", ".....", "..A..", ".....", "....."},
         {L::kEdgeDoubleEnd, 2, 2, 1, 1}},
        {"A under a roof",
         {".....", "..#..", "..A..", ".....", "....."},
         {L::kCeilingSlopeDoubleEnd, 2, 2, -1, 1}},
        {"2 under open space",
         {".....", ".....", "..2..", ".....", "....."},
         {L::kEdgeDoubleEnd, 2, 2, -1, 1}},
        {"2 under a roof",
         {".....", "..#..", "..2..", ".....", "....."},
         {L::kCeilingSlopeDoubleEnd, 2, 2, 1, 1}},
        {"6 over open space",
         {".....", ".....", "..6..", ".....", "....."},
         {L::kEdgeDoubleEnd, 2, 2, -1, -1}},
        {"6 on ground",
         {".....", ".....", "..6..", "..#..", "....."},
         {L::kFloorSlopeDoubleEnd, 2, 2, -1, 1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Paint(each.rows);
        std::vector<Drawn> slopes;
        for (const Drawn& d : Draw(false))
            if (d.row == 2)
                slopes.push_back(d);
        EXPECT_EQ(slopes, std::vector<Drawn>{each.expected});
    }
}

TEST_F(FringesTest, AFloorKeepsItsVariantsByCell)
{
    Paint({".....", ".....", "#####", "#####", "#####"});
    const auto variants = [&] {
        std::vector<int32_t> pieces;
        for (const Drawn& d : Draw(false))
            pieces.push_back(d.piece);
        return pieces;
    };
    // Drawn twice in a row: a variant taken from a running random generator could differ between
    // the calls.
    const std::vector<int32_t> first = variants();
    EXPECT_EQ(variants(), first);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], L::kFloorEnd) << "a run's end has one variant";
    const int32_t floors[] = {L::kFloor, kFloor2, kFloor3};
    for (int32_t c = 1; c < 4; ++c) {
        // Repeats the hash that picks the variant, from the column alone. It has to be 64 bits
        // wide, since s << 6 no longer fits in 32. Columns 1 and 2 give a remainder of 0, kFloor,
        // and column 3 gives 1, kFloor2.
        const uint64_t s = 0x9E3779B9u + uint64_t(c);
        const uint64_t h = s ^ ((s << 6) + 2u + (s >> 2) + 0x9E3779B9u);
        EXPECT_EQ(first[size_t(c)], floors[h % 3]) << c;
    }
}

TEST_F(FringesTest, NumberedPiecesStopAtTheFirstGap)
{
    // The first piece, floor_02 and floor_03 follow each other without a gap, so all three are
    // taken.
    EXPECT_EQ(m_fringes.Get(L::kFloor).size(), 3u);
    EXPECT_EQ(m_fringes.Get(L::kWall).size(), 1u) << "wall_03 follows no wall_02";
    EXPECT_EQ(m_fringes.Get(L::kEdge).size(), 1u);
}

TEST_F(FringesTest, ThePiecesCellRectangleFollowsTheViewWithAMargin)
{
    TileMapLayer layer;
    layer.width = 40;
    layer.height = 30;
    layer.pixelOffset = fpVector2(120, 60);
    const fpRect view(240, 120, 1200, 600);
    // Less the layer's offset, the view spans x 120 to 1320 and y 60 to 660, which is cells 1 to
    // 11 both ways, the cell touched at the far edge included. A margin of 1 widens that to 0 to
    // 12, hence 13.
    EXPECT_EQ(LayerTileRect(view, layer, fpVector2(), true, 1), iRect(0, 0, 13, 13));
    EXPECT_EQ(LayerTileRect(view, layer, fpVector2(), false, 0), iRect(1, 1, 11, 11));
    // 1e30 is far beyond int32_t, and such a view must still come out as an empty width.
    EXPECT_EQ(LayerTileRect(fpRect(1e30f, 0, 10, 10), layer, fpVector2(), true, 1).width, 0);
}

} // namespace
} // namespace vek
