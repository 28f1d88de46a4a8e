// Reading the sample folder's ".le" patch sets beside pugixml's bare parse of the same bytes (the reader
// should stay within about 1.5 times the parse), and the first GetPatchAreasForRoom of a folder, which reads
// and indexes it, beside a repeated one, which finds the kept index.
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/levels/LevelXml.h"
#include "game/world/levels/Patchset.h"
#include "game/world/levels/PatchsetCache.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SampleFolder
{
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    std::unique_ptr<vek::DefinitionTable<vek::RoomTemplate>> rooms;
};

const SampleFolder& Sample()
{
    static const SampleFolder sample = [] {
        const std::string user = (std::filesystem::temp_directory_path() / "vek-bench-patchsets").string();
        vek::FileHandler::Init(VEK_BUNDLE_DIR, user);
        SampleFolder folder;
        std::vector<std::string> paths;
        vek::FileHandler::FindFiles("Patchsets/sample", "*.le", paths, true, vek::FileHandler::kBundle);
        for (const std::string& path : paths)
            folder.files.emplace_back(path, vek::ReadBundleFile(path));
        folder.rooms = std::make_unique<vek::DefinitionTable<vek::RoomTemplate>>("RoomTemplates", "RoomTemplate",
                                                                                 "Name", "", 0);
        folder.rooms->LoadFiles("Definitions/rooms.xml");
        return folder;
    }();
    return sample;
}

void BM_ReadPatchsets(benchmark::State& state)
{
    const SampleFolder& sample = Sample();
    for (auto _ : state) {
        for (const auto& [path, bytes] : sample.files) {
            const vek::Patchset set(path, bytes);
            benchmark::DoNotOptimize(set.GetPatches().size());
        }
    }
}
BENCHMARK(BM_ReadPatchsets);

// The yardstick: the same bytes copied and parsed in place, as the reader's document does.
void BM_PugixmlParse(benchmark::State& state)
{
    const SampleFolder& sample = Sample();
    for (auto _ : state) {
        for (const auto& [path, bytes] : sample.files) {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
        }
    }
}
BENCHMARK(BM_PugixmlParse);

void BM_FirstPatchAreasForRoom(benchmark::State& state)
{
    const SampleFolder& sample = Sample();
    for (auto _ : state) {
        vek::ClearPatchsetCache();
        benchmark::DoNotOptimize(vek::GetPatchAreasForRoom("sample", "hall", *sample.rooms));
    }
}
BENCHMARK(BM_FirstPatchAreasForRoom);

void BM_RepeatedPatchAreasForRoom(benchmark::State& state)
{
    const SampleFolder& sample = Sample();
    vek::ClearPatchsetCache();
    vek::GetPatchAreasForRoom("sample", "hall", *sample.rooms);
    for (auto _ : state)
        benchmark::DoNotOptimize(vek::GetPatchAreasForRoom("sample", "hall", *sample.rooms));
}
BENCHMARK(BM_RepeatedPatchAreasForRoom);

} // namespace
