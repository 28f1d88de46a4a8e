#pragma once

#include "game/world/generator/LevelGenerator.h"
#include "game/world/generator/SpawnEntity.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class EncounterDefinition;
class TileMap;

// The generation half of an encounter's ship, run on the worker thread: a map of its own, made from a copy
// of the world's tile sets with a generator of its own seeded by the caller, so the main thread's draws and
// the generation never share one. It touches no world, session or simulator. The result reaches the main
// thread through its queue, and only while this job lives; without work queues it runs at once.
class EncounterLoadJob
{
public:
    struct Result
    {
        std::unique_ptr<TileMap> map;
        std::vector<SpawnEntity> spawns;
        // The generation's error; empty on success.
        std::string error;
    };
    using Finish = std::function<void(Result&)>;

    EncounterLoadJob(LevelGenerator::TilesetMap tilesets,
                     std::shared_ptr<const EncounterDefinition> encounter, uint32_t seed);
    EncounterLoadJob(const EncounterLoadJob&) = delete;
    EncounterLoadJob& operator=(const EncounterLoadJob&) = delete;
    // Drops the result, cancels the job between its steps and waits while it runs.
    ~EncounterLoadJob();

    // Once; finish runs on the main thread.
    void Start(Finish finish);

    // What the worker runs; public for the tests that run it on their own thread.
    static void Generate(const LevelGenerator::TilesetMap& tilesets, const EncounterDefinition& encounter,
                         uint32_t seed, Result& result, const std::function<bool()>& cancelled);

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<Finish> m_token;
};

} // namespace vek
