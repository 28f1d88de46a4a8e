// The fringes of a 16 x 18-cell view of a ship's layer of rooms, walls and slopes, beside a plain loop that
// reads the same cell words and writes as many quads into the light batch.
#include "engine/foundation/math/Random.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/FringeSet.h"
#include "game/visual/tiles/FringeDrawing.h"
#include "game/world/tilemap/TileMap.h"

#include "../tests/support/FringeFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int32_t kSide = 48;
constexpr uint32_t kSolid = 0x2000000;
const vek::iRect kView(8, 6, 16, 18);

// Rooms of 6 x 3 open cells inside walls one cell thick; every third room's floor rises by a slope.
std::shared_ptr<vek::TileMapLayer> ShipLayer()
{
    auto layer = std::make_shared<vek::TileMapLayer>();
    layer->width = layer->height = kSide;
    layer->cells.assign(size_t(kSide) * kSide, kSolid);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const bool open = x % 7 != 0 && y % 4 != 0;
            const bool slope = y % 4 == 3 && x % 7 == 3 && (x / 7 + y / 4) % 3 == 0;
            uint32_t& cell = layer->cells[size_t(x) + size_t(y) * kSide];
            cell = slope ? kSolid | 0x20000000u : open ? 0u : kSolid;
        }
    return layer;
}

// Every list with two variants.
struct Fringes
{
    Fringes() { set.Fill("Tiles/bench", folder.textures); }

    vek::test::FringeFolder folder{"bench", vek::test::FringeFolder::EveryList(2)};
    vek::FringeSet set;
};

void BM_DrawFringes(benchmark::State& state)
{
    static Fringes fringes;
    vek::Random random(1);
    vek::TileMap map(random);
    map.layers.push_back(ShipLayer());
    map.rooms.resize(1);
    vek::LightOverlayBatch batch(4096);
    int32_t quads = 0;
    for (auto _ : state) {
        batch.Reset();
        vek::DrawFringes(batch, fringes.set, map, *map.layers[0], kView, vek::fpVector3(0, 0, 0));
        quads = batch.GetQuadCount();
        benchmark::DoNotOptimize(batch.GetQuad(0));
    }
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_DrawFringes);

// The yardstick: the view's words and their four neighbours read, and as many quads written as the fringes
// give, each from the first piece's texture.
void BM_ReadWordsWriteQuads(benchmark::State& state)
{
    static Fringes fringes;
    vek::Random random(1);
    vek::TileMap map(random);
    map.layers.push_back(ShipLayer());
    map.rooms.resize(1);
    const std::shared_ptr<vek::TileMapLayer> layer = map.layers[0];
    const vek::Texture& piece = fringes.set.Get(vek::FringeSet::kFloor).front();
    vek::LightOverlayBatch batch(4096);
    vek::DrawFringes(batch, fringes.set, map, *layer, kView, vek::fpVector3(0, 0, 0));
    const int32_t quads = batch.GetQuadCount();
    const auto word = [&](int32_t x, int32_t y) {
        return x < 0 || y < 0 || x >= kSide || y >= kSide ? 0u : layer->cells[size_t(x) + size_t(y) * kSide];
    };
    for (auto _ : state) {
        batch.Reset();
        uint32_t mix = 0;
        for (int32_t y = kView.y; y < kView.y + kView.height; ++y)
            for (int32_t x = kView.x; x < kView.x + kView.width; ++x)
                mix += word(x, y) ^ word(x - 1, y) ^ word(x + 1, y) ^ word(x, y - 1) ^ word(x, y + 1);
        for (int32_t q = 0; q < quads; ++q) {
            vek::LightOverlayBatch::QuadType& quad = batch.AllocateQuad(piece);
            for (int v = 0; v < 4; ++v)
                quad.vertices[size_t(v)] = {float(q + (v >> 1) * 16),
                                            float(v & 1) * 16,
                                            0.0f,
                                            0xFFFFFFFFu,
                                            float(v >> 1),
                                            float(v & 1),
                                            mix};
        }
        benchmark::DoNotOptimize(batch.GetQuad(0));
    }
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_ReadWordsWriteQuads);

} // namespace
