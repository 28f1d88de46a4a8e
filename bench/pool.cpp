#include "engine/foundation/containers/PooledObjectThreadSafe.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Pooled : vek::PooledObjectThreadSafe
{
    int values[12] = {};
};

struct Plain
{
    int values[12] = {};
};

// Makes a batch of objects and frees them again, the pattern of entities and actions in a turn.
template <typename T> void AllocateBatch(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<T*> objects(count);
    for (auto _ : state) {
        for (T*& object : objects)
            object = new T;
        benchmark::DoNotOptimize(objects.data());
        for (T* object : objects)
            delete object;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

void PooledNewDelete(benchmark::State& state)
{
    AllocateBatch<Pooled>(state);
}
BENCHMARK(PooledNewDelete)->Arg(1)->Arg(1000);

void PlainNewDelete(benchmark::State& state)
{
    AllocateBatch<Plain>(state);
}
BENCHMARK(PlainNewDelete)->Arg(1)->Arg(1000);

} // namespace
