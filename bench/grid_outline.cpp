// The grid outline tracer on an 85 x 85 hull of full cells with triangle steps along its slanted sides,
// beside a plain loop that only lists the exposed sides of the outlined cells.
#include "game/world/tilemap/GridOutline.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kSide = 85;

// An octagon: full cells inside, triangles on the four slanted sides, empty outside.
vek::OutlineGrid HullGrid()
{
    vek::OutlineGrid grid;
    grid.width = kSide;
    grid.height = kSide;
    grid.cellWidth = 120.0f;
    grid.cellHeight = 60.0f;
    grid.cells.assign(size_t(kSide) * kSide, 0);
    constexpr int32_t kMargin = 2;
    constexpr int32_t kCut = 20;
    for (int32_t y = kMargin; y < kSide - kMargin; ++y) {
        for (int32_t x = kMargin; x < kSide - kMargin; ++x) {
            const int32_t left = x - kMargin;
            const int32_t right = kSide - kMargin - 1 - x;
            const int32_t top = y - kMargin;
            const int32_t bottom = kSide - kMargin - 1 - y;
            uint16_t cell = 0x001;
            if (left + top < kCut)
                cell = left + top == kCut - 1 ? 0x101 : 0;
            else if (right + top < kCut)
                cell = right + top == kCut - 1 ? 0x301 : 0;
            else if (left + bottom < kCut)
                cell = left + bottom == kCut - 1 ? 0x501 : 0;
            else if (right + bottom < kCut)
                cell = right + bottom == kCut - 1 ? 0x701 : 0;
            grid.cells[size_t(x) + size_t(y) * kSide] = cell;
        }
    }
    return grid;
}

void BM_TraceGridOutline(benchmark::State& state)
{
    const vek::OutlineGrid grid = HullGrid();
    size_t points = 0;
    for (auto _ : state) {
        std::vector<std::vector<vek::fpVector2>> contours;
        vek::TraceGridOutline(grid, contours);
        points = contours.empty() ? 0 : contours[0].size();
        benchmark::DoNotOptimize(contours.data());
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_TraceGridOutline);

// The yardstick: every outlined cell's sides facing an empty cell, unmerged and unchained.
void BM_ListExposedSides(benchmark::State& state)
{
    const vek::OutlineGrid grid = HullGrid();
    const int32_t dx[] = {-1, 0, 1, 0};
    const int32_t dy[] = {0, -1, 0, 1};
    for (auto _ : state) {
        std::vector<int32_t> sides;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                if ((grid.cells[size_t(x) + size_t(y) * kSide] & 0xff) != 1)
                    continue;
                for (int side = 0; side < 4; ++side) {
                    const int32_t nx = x + dx[side];
                    const int32_t ny = y + dy[side];
                    const bool inside = nx >= 0 && ny >= 0 && nx < kSide && ny < kSide;
                    if (!inside || grid.cells[size_t(nx) + size_t(ny) * kSide] == 0)
                        sides.push_back((x + y * kSide) * 4 + side);
                }
            }
        }
        benchmark::DoNotOptimize(sides.data());
    }
}
BENCHMARK(BM_ListExposedSides);

} // namespace
