// Arbitrary bytes as a saved tile map, drawn as the ship renderer draws it: every layer's tile spans built
// twice (as a second build event rebuilds them) over texture coordinates for every tile of its set, ladders
// standing on cells the bytes choose, the span tree queried and drawn through the light batch into a
// recording device, the fringes of the sample pieces over the whole layer and past its edges, and the fog of
// war over the same cells, its row masks checked against the cell-by-cell reading. Nothing may crash or read
// outside the cells.
#include "../tests/support/FringeFolder.h"
#include "RecordRoundTrip.h"
#include "engine/foundation/math/Random.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "game/visual/passes/FogTiles.h"
#include "game/visual/tiles/FringeDrawing.h"
#include "game/visual/tiles/TileLayerVisual.h"
#include "game/visual/tiles/TileSpans.h"
#include "game/world/tilemap/TileMap.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Built once and kept for later inputs. The constructor body runs after the member initialisers,
// so the textures in physical exist before Piece hands them to ladderPieces.
struct Fixture
{
    Fixture()
    {
        vek::Random::InitGlobal(1);
        fringes.Fill("Tiles/fuzz", folder.textures);
        for (int i = 0; i < 5; ++i)
            ladderPieces[static_cast<size_t>(i)] = Piece(i);
    }
    // Even and odd i get different textures, so pieces 0 and 1 never share one. A negative odd i
    // would index outside physical.
    vek::TextureRef Piece(int i) const
    {
        vek::TextureRef ref;
        ref.texture.physical = physical[static_cast<size_t>(i % 2)];
        ref.left = ref.top = 0.0f;
        ref.right = ref.bottom = 1.0f;
        return ref;
    }

    vek::test::FringeFolder folder{"fuzz", vek::test::FringeFolder::EveryList(2)};
    vek::FringeSet fringes;
    std::array<std::shared_ptr<vek::PhysicalTexture>, 2> physical{std::make_shared<vek::PhysicalTexture>(),
                                                                  std::make_shared<vek::PhysicalTexture>()};
    std::array<vek::TextureRef, 5> ladderPieces;
};

vek::TileCoordinateList CoordinatesFor(const Fixture& fixture, const vek::Tileset& tileset)
{
    vek::TileCoordinateList list;
    // One entry is pushed for each tile, in order, so positions in the list match tile indices.
    // Tiles 2, 5, 8 and so on get a default reference, so the build also meets entries that were
    // given no texture.
    for (size_t i = 0; i < tileset.GetTiles().size(); ++i)
        list.tiles.push_back(i % 3 == 2 ? vek::TextureRef() : fixture.Piece(static_cast<int>(i)));
    list.solidTile = tileset.FindTileIndex(vek::const_string_ref("solid"), -1);
    list.ladderBottom = fixture.ladderPieces[0];
    list.ladderMids = {fixture.ladderPieces[1], fixture.ladderPieces[2]};
    list.ladderPlatform = fixture.ladderPieces[3];
    list.ladderEnds = {fixture.ladderPieces[4]};
    return list;
}

bool SamePiece(const vek::FogPiece& a, const vek::FogPiece& b)
{
    return a.shape == b.shape && a.leftClosed == b.leftClosed && a.rightClosed == b.rightClosed &&
           a.corner == b.corner;
}

// The fog of the rectangle, its pieces as the row masks give them against each cell's own reading.
void DrawFog(const Fixture& fixture, const vek::TileMapLayer& layer, const vek::iRect& cells)
{
    const vek::FogRows rows(layer, cells);
    for (int32_t y = cells.y; y < cells.y + cells.height; ++y) {
        int32_t x = cells.x;
        const auto expectNone = [&](int32_t end) {
            for (; x < end; ++x)
                if (vek::ClassifyFogCell(layer, x, y).shape != vek::FogPiece::kNone)
                    std::abort();
        };
        rows.ForEach(y, [&](int32_t at, const vek::FogPiece& piece) {
            expectNone(at);
            if (!SamePiece(piece, vek::ClassifyFogCell(layer, at, y)))
                std::abort();
            ++x;
        });
        expectNone(cells.x + cells.width);
    }
    const vek::TextureRef tile = fixture.Piece(0);
    vek::FogTileSet tiles;
    tiles.soft = tiles.halfSoft = &tile;
    for (const vek::TextureRef*& diagonal : tiles.diagonals)
        diagonal = &tile;
    vek::QuadBatch batch(256);
    batch.Begin(0, vek::fpMatrix4::Identity());
    vek::DrawFogCells(batch, layer, cells, vek::fpVector2(), layer.depth, tiles);
    batch.End();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    vek::TileMap map(vek::Random::GetGlobal());
    if (!LoadFromBytes(map, data, size))
        return 0;
    vek::RecordingDevice device;
    vek::ScopedGraphicsDevice installed(device);
    vek::LightOverlayBatch batch(256);
    const vek::fpRect screen(0, 0, 1920, 1080);
    const uint8_t tail = size > 0 ? data[size - 1] : 0;
    for (const std::shared_ptr<vek::TileMapLayer>& layer : map.layers) {
        if (!layer->tileset)
            continue;
        const vek::TileCoordinateList coordinates = CoordinatesFor(fixture, *layer->tileset);
        vek::TileLayerVisual visual;
        for (int build = 0; build < 2; ++build) {
            visual.spans.clear();
            vek::BuildTileSpans(map, *layer, coordinates, 1, screen, visual.spans);
            if (layer.get() == map.GetForegroundLayer())
                for (int i = 0; i < 3; ++i)
                    vek::AddLadderSpans(
                        map, coordinates, 1,
                        vek::fpVector2(float(tail * (i + 1)) * 17.0f - 120.0f, float(tail) * 9.0f),
                        int32_t(tail) - 100 + i * 60, visual.spans);
        }
        if (!visual.spans.empty()) {
            vek::fpRect root = visual.spans.front().rect;
            for (const vek::TextureSpan& span : visual.spans)
                root = vek::UnionOf(root, span.rect);
            visual.spanTree = std::make_shared<vek::TileLayerVisual::SpanTree>(root, 60.0f);
            for (const vek::TextureSpan& span : visual.spans)
                visual.spanTree->Insert(&span, span.rect);
        }
        std::vector<const vek::TextureSpan*> scratch;
        batch.Begin(0, vek::fpMatrix4::Identity());
        visual.DrawSpans(batch, vek::fpRect(-500.0f, -500.0f, 4000.0f, 3000.0f), scratch);
        vek::DrawFringes(batch, fixture.fringes, map, *layer,
                         vek::iRect(-2, -2, layer->width + 4, layer->height + 4),
                         vek::fpVector3(0, 0, layer->depth));
        batch.End();
        DrawFog(fixture, *layer, vek::iRect(-2, -3, layer->width + 4, layer->height + 6));
        const vek::fpVector2 at(float(tail) * 40.0f, -float(tail) * 3.0f);
        const vek::iRect cells = vek::LayerTileRect(screen, *layer, at, true, 1);
        if (cells.x < 0 || cells.y < 0 || cells.x + cells.width > layer->width ||
            cells.y + cells.height > layer->height)
            std::abort();
    }
    return 0;
}
