// A save is built in memory at every autosave. Its floor is what any save must do with its bytes: a
// checksum over them and one copy; the synced write to disk is timed on its own.
#include "../tests/game/definitions/SampleBundle.h"
#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/FileHandler.h"
#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"
#include "game/session/GameSession.h"
#include "game/session/Persistent.h"
#include "game/session/SaveFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The world state stands for most of a save's bytes.
struct BulkRecord : vek::SaveRecord
{
    std::vector<uint8_t> bytes;

    void Save(vek::OutputArchive& out) const override { out.WritePodVector(bytes); }
    void Load(vek::InputArchive& in) override { in.ReadPodVector(bytes); }
};

struct Campaign
{
    Campaign()
    {
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        persistent = std::make_shared<vek::Persistent>();
        persistent->Difficulty = "Regular";
        session = std::make_unique<vek::GameSession>(persistent);
        world.bytes.resize(300000);
        for (size_t i = 0; i < world.bytes.size(); ++i)
            world.bytes[i] = uint8_t(i * 131);
    }

    vek::SaveFileOwners Owners() { return {*persistent, *session, space, world}; }

    vek::test::SampleBundle bundle;
    std::shared_ptr<vek::Persistent> persistent;
    std::unique_ptr<vek::GameSession> session;
    BulkRecord space;
    BulkRecord world;
};

Campaign& Sample()
{
    static Campaign campaign;
    return campaign;
}

void BuildSave(benchmark::State& state)
{
    Campaign& campaign = Sample();
    size_t size = 0;
    for (auto _ : state) {
        const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
        size = save->Size();
        benchmark::DoNotOptimize(save->Buffer().Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * size));
}
BENCHMARK(BuildSave);

void ChecksumAndCopyFloor(benchmark::State& state)
{
    Campaign& campaign = Sample();
    const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
    const uint8_t* bytes = save->Buffer().Data();
    const size_t size = save->Size();
    std::vector<uint8_t> copy(size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32(0, bytes, uInt(size)));
        std::memcpy(copy.data(), bytes, size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * size));
}
BENCHMARK(ChecksumAndCopyFloor);

void SyncedWrite(benchmark::State& state)
{
    Campaign& campaign = Sample();
    const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
    for (auto _ : state)
        benchmark::DoNotOptimize(vek::FileHandler::WriteBuffer("savegame_000.dat", save->Buffer(), 1));
}
BENCHMARK(SyncedWrite)->Unit(benchmark::kMillisecond);

} // namespace
