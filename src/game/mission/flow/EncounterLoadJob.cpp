/*
 * Generates an encounter's map on the worker queue and hands the result to a callback through the
 * main queue. The posted run holds the Shared block and a weak token, not the job, so it may
 * outlive the job in the queue. The mutex guards the running and cancelled flags; the inputs
 * beside them are set before Start and only read afterwards.
 */
#include "game/mission/flow/EncounterLoadJob.h"

#include "engine/foundation/math/Random.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/tilemap/TileMap.h"

#include <condition_variable>
#include <exception>
#include <mutex>

namespace vek {

struct EncounterLoadJob::Shared
{
    LevelGenerator::TilesetMap tilesets;
    std::shared_ptr<const EncounterDefinition> encounter;
    uint32_t seed = 0;
    std::mutex mutex;
    std::condition_variable idle;
    bool running = false;
    bool cancelled = false;

    bool IsCancelled()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return cancelled;
    }
};

EncounterLoadJob::EncounterLoadJob(LevelGenerator::TilesetMap tilesets,
                                   std::shared_ptr<const EncounterDefinition> encounter, uint32_t seed)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->tilesets = std::move(tilesets);
    m_shared->encounter = std::move(encounter);
    m_shared->seed = seed;
}

EncounterLoadJob::~EncounterLoadJob()
{
    // Dropping the token first makes a delivery that is still queued do nothing. The flag then
    // stops a run that has not begun, and the wait covers one that has.
    m_token.reset();
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->cancelled = true;
    m_shared->idle.wait(lock, [this] { return !m_shared->running; });
}

void EncounterLoadJob::Generate(const LevelGenerator::TilesetMap& tilesets,
                                const EncounterDefinition& encounter, uint32_t seed, Result& result,
                                const std::function<bool()>& cancelled)
{
    Random random(seed);
    auto map = std::make_unique<TileMap>(random);
    // Cancelling takes effect only between steps. The result is filled at the very end, so a null
    // map with an empty error means cancelled.
    if (cancelled())
        return;
    std::vector<SpawnEntity> spawns;
    LevelGenerator(tilesets).Generate(*map, encounter.generator, spawns, random);
    if (cancelled())
        return;
    result.map = std::move(map);
    result.spawns = std::move(spawns);
}

void EncounterLoadJob::Start(Finish finish)
{
    m_token = std::make_shared<Finish>(std::move(finish));
    const std::shared_ptr<Shared> shared = m_shared;
    const std::weak_ptr<Finish> token = m_token;
    const auto run = [shared, token] {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->cancelled)
                return;
            // Set under the same lock as the cancelled test, so the destructor either sees the run
            // and waits, or the run sees the cancellation.
            shared->running = true;
        }
        auto result = std::make_shared<Result>();
        try {
            Generate(shared->tilesets, *shared->encounter, shared->seed, *result,
                     [&shared] { return shared->IsCancelled(); });
        } catch (const std::exception& error) {
            result->error = error.what();
            // An empty error would read as success.
            if (result->error.empty())
                result->error = "unknown error";
        }
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->running = false;
            shared->idle.notify_all();
        }
        // The result is shared because its unique_ptr would make the lambda impossible to copy.
        const auto deliver = [token, result] {
            if (const std::shared_ptr<Finish> finish = token.lock())
                (*finish)(*result);
        };
        // Without a worker this is already the caller's thread, and finish runs before Start
        // returns.
        if (PumpedWorkQueue* main = GetPumpedWorkQueue(); main && GetThreadedWorkQueue())
            main->Post(deliver);
        else
            deliver();
    };
    if (ThreadedWorkQueue* worker = GetThreadedWorkQueue())
        worker->Post(run);
    else
        run();
}

} // namespace vek
