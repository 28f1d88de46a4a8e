/*
 * Times the generation of one ship in three steps: layout, walk graph and entities. Each step
 * works on what the one before left in the map and the spawn list, so they cannot be reordered.
 * Four clock readings bound the steps, and the sums of several ships can be gathered with
 * StepTimes.
 */
#pragma once

#include "SampleEncounter.h"

#include "../tests/support/BoardingTile.h"
#include "../tests/support/TestGraph.h"

#include "game/world/generator/EntityGenerator.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/tilemap/TileMap.h"

#include <chrono>
#include <memory>
#include <vector>

namespace vek::bench {

using Clock = std::chrono::steady_clock;

// The double-based duration keeps fractions: 1500 microseconds give 1.5, not 1.
inline double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Starts at zero, so a default one can serve as the running total.
struct StepTimes
{
    double layout = 0.0;
    double graph = 0.0;
    double entities = 0.0;
    size_t records = 0;

    StepTimes& operator+=(const StepTimes& other)
    {
        layout += other.layout;
        graph += other.graph;
        entities += other.entities;
        records += other.records;
        return *this;
    }
};

// One ship of the sample boarding encounter as the ship setup builds it, each step timed: the yardstick of
// the ship benchmarks.
inline StepTimes GenerateShip(const SampleEncounter& sample)
{
    StepTimes times;
    TileMap map(Random::GetGlobal());
    std::vector<SpawnEntity> spawns;
    const auto start = Clock::now();
    // Draws from the global Random, so consecutive calls give different ships.
    LevelGenerator(sample.tilesets).Generate(map, sample.encounter->generator, spawns, Random::GetGlobal());
    const auto laidOut = Clock::now();
    // A negative layer index turns into a huge size_t, which at() rejects with an exception.
    test::TestGraphBuilder(*map.layers.at(size_t(map.foregroundLayerIndex)), map.GetGraph()).Build(false);
    // Counted as graph time, and set before the entities are placed.
    map.exitTile = test::BoardingTile(map);
    const auto graphed = Clock::now();
    EntityGenerator(map, sample.encounter->generator, sample.requests, spawns, 1.0f, Random::GetGlobal())
        .Generate();
    const auto placed = Clock::now();
    times.layout = Milliseconds(start, laidOut);
    times.graph = Milliseconds(laidOut, graphed);
    times.entities = Milliseconds(graphed, placed);
    // Read after the last step, when the list is final.
    times.records = spawns.size();
    return times;
}

} // namespace vek::bench
