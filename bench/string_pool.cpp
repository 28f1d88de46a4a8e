#include "engine/foundation/text/StringPool.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> MakeNames(size_t count, const char* prefix)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Each batch starts from an empty pool so every text is new; includes arena and growth costs.
void InternNewTexts(benchmark::State& state)
{
    const std::vector<std::string> names = MakeNames(static_cast<size_t>(state.range(0)), "actor_definition_");
    for (auto _ : state) {
        vek::StringPool pool;
        for (const std::string& name : names)
            benchmark::DoNotOptimize(pool.InternRange(name.data(), name.size()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(InternNewTexts)->Arg(1000)->Arg(20000);

void InternExistingTexts(benchmark::State& state)
{
    const std::vector<std::string> names = MakeNames(static_cast<size_t>(state.range(0)), "actor_definition_");
    vek::StringPool pool;
    for (const std::string& name : names)
        pool.Intern(name.c_str());
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(pool.InternRange(name.data(), name.size()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// 20,000 texts fill the table just past a growth to 41 %; 19,670 fill it to 80 %, its fullest.
BENCHMARK(InternExistingTexts)->Arg(1000)->Arg(19670)->Arg(20000);

} // namespace
