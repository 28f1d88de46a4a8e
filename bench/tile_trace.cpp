// The tile map's segment trace beside a bare grid walk over the same cell words (the same stepping, without
// slopes or a result record): 10,000 random rays from open cells of an 85 x 43 ship per run. The trace should
// stay within 1.3 times the walk.
#include "../tests/support/GridTileMap.h"
#include "engine/foundation/math/Random.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vek::fpVector2;
using vek::iVector2;

constexpr int kWidth = 85;
constexpr int kHeight = 43;
constexpr int kRays = 10000;
constexpr uint32_t kMask = vek::TileCell::kStopsProjectiles;

struct Ray
{
    fpVector2 start;
    fpVector2 direction;
    float length;
};

// Boundary cells between two compartments of a ship's 3 x 3 tile grid: walls with doors, floors with ladders,
// or open.
char Boundary(vek::Random& random, bool vertical)
{
    const uint32_t roll = random.NextUInt32() % 10;
    if (vertical)
        return roll < 5 ? '.' : roll < 8 ? '#' : 'D';
    return roll < 3 ? '.' : roll < 8 ? '_' : 'H';
}

// A ship of 28 x 14 compartments as the generator lays them out: rooms of joined compartments, walls, doors,
// floors with ladders, and slopes in some compartments' corners; and the rays.
struct Ship
{
    std::unique_ptr<vek::TileMap> map;
    std::vector<Ray> rays;

    Ship()
    {
        vek::Random::InitGlobal(5);
        vek::Random random(17, 19);
        std::vector<std::string> rows(kHeight, std::string(kWidth, '#'));
        for (int y = 0; y + 3 < kHeight; y += 3) {
            for (int x = 0; x + 3 < kWidth; x += 3) {
                for (int i = 1; i < 3; ++i) {
                    for (int j = 1; j < 3; ++j)
                        rows[y + i][x + j] = '.';
                    if (x > 0)
                        rows[y + i][x] = Boundary(random, true);
                }
                if (y > 0)
                    rows[y][x + 1] = rows[y][x + 2] = Boundary(random, false);
                // Floor slopes in the bottom corners, ceiling slopes in the top ones, in half the
                // compartments.
                const char slopes[] = {'^', 'v', '\\', '/'};
                const uint32_t corner = random.NextUInt32() % 8;
                if (corner < 4)
                    rows[y + 1 + corner / 2][x + 1 + corner % 2] = slopes[corner];
            }
        }
        map = vek::test::GridTileMap(rows);
        // Shots and sight lines start where units stand: in open cells.
        const vek::TileMapLayer& layer = *map->GetForegroundLayer();
        while (rays.size() < size_t(kRays)) {
            const fpVector2 start(random.NextFloat() * kWidth * vek::kTileWidth,
                                  random.NextFloat() * kHeight * vek::kTileHeight);
            const float angle = random.NextFloat() * 6.2831853f;
            const float length = 200.0f + random.NextFloat() * 2800.0f;
            const iVector2 cell(int32_t(start.x / vek::kTileWidth), int32_t(start.y / vek::kTileHeight));
            if ((layer.GetCellWord(cell) & kMask) == 0)
                rays.push_back({start, {std::cos(angle), std::sin(angle)}, length});
        }
    }
};

Ship& SharedShip()
{
    static Ship ship;
    return ship;
}

// The yardstick: the trace's stepping alone, kept out of line as the trace is.
__attribute__((noinline)) bool BareGridWalk(const vek::TileMapLayer& layer, fpVector2 start,
                                            fpVector2 direction, float length)
{
    const fpVector2 point(start.x / vek::kTileWidth, start.y / vek::kTileHeight);
    fpVector2 step(direction.x / vek::kTileWidth, direction.y / vek::kTileHeight);
    if (step.x == 0.0f)
        step.x = 0.0f;
    if (step.y == 0.0f)
        step.y = 0.0f;
    iVector2 cell(int32_t(std::floor(point.x)), int32_t(std::floor(point.y)));
    const int32_t stepX = std::signbit(step.x) ? -1 : 1;
    const int32_t stepY = std::signbit(step.y) ? -1 : 1;
    const float inverseX = 1.0f / step.x;
    const float inverseY = 1.0f / step.y;
    float borderX = float(cell.x + (stepX > 0 ? 1 : 0));
    float borderY = float(cell.y + (stepY > 0 ? 1 : 0));
    float toColumn = (borderX - point.x) * inverseX;
    float toRow = (borderY - point.y) * inverseY;
    const uint32_t* cells = layer.cells.data();
    float t = 0.0f;
    for (;;) {
        if (uint32_t(cell.x) >= uint32_t(layer.width) || uint32_t(cell.y) >= uint32_t(layer.height))
            return false;
        if ((cells[size_t(cell.x) + size_t(cell.y) * size_t(layer.width)] & kMask) != 0)
            return true;
        if (toColumn <= toRow) {
            t = toColumn;
            cell.x += stepX;
            borderX += float(stepX);
            toColumn = (borderX - point.x) * inverseX;
            if (t == toRow) {
                cell.y += stepY;
                borderY += float(stepY);
                toRow = (borderY - point.y) * inverseY;
            }
        } else {
            t = toRow;
            cell.y += stepY;
            borderY += float(stepY);
            toRow = (borderY - point.y) * inverseY;
        }
        if (!(t < length))
            return false;
    }
}

void TileMapTraces(benchmark::State& state)
{
    Ship& ship = SharedShip();
    for (auto _ : state) {
        for (const Ray& ray : ship.rays) {
            vek::TraceResult result;
            benchmark::DoNotOptimize(
                ship.map->TraceSegment(ray.start, ray.direction, kMask, result, ray.length));
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(TileMapTraces);

void BareGridWalks(benchmark::State& state)
{
    Ship& ship = SharedShip();
    const vek::TileMapLayer& layer = *ship.map->GetForegroundLayer();
    for (auto _ : state) {
        for (const Ray& ray : ship.rays)
            benchmark::DoNotOptimize(BareGridWalk(layer, ray.start, ray.direction, ray.length));
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BareGridWalks);

} // namespace
