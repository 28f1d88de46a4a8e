// Loading a definition file through a table against the XML library's bare parse of the same file. The ratio
// LoaderOnly / BareParse is the loader's own overhead (keys, templates, records, the name index); TableLoad
// adds the row reader of a typical kind (seven values, three of them interned names).
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 4000;

struct CrewDefinition : vek::DefinitionBase_AutoDecl<CrewDefinition>
{
    float health = 10.0f;
    int32_t level = 1;
    bool elite = false;
    vek::fpVector2 size;
    vek::const_string_ref weapon;
    std::vector<vek::const_string_ref> abilities;

    void Parse(const pugi::xml_node& row) override
    {
        health = vek::ReadChildFloat(row, "Health", health);
        level = vek::ReadChildInt(row, "Level", level);
        elite = vek::ReadChildBool(row, "Elite", elite);
        size = vek::ReadChildVector2(row, "Size", size);
        weapon = vek::ReadChildName(row, "Weapon", weapon);
        vek::ReadChildNameList(row, abilities, "Abilities", "Ability");
    }
};

// Reads nothing: what is left is the loader's own work per row.
struct BareDefinition : vek::DefinitionBase_AutoDecl<BareDefinition>
{
    void Parse(const pugi::xml_node&) override {}
};

std::string GeneratedFile()
{
    std::string xml = "<?xml version='1.0'?>\n<CrewDefinitions>\n"
                      "<Crew Abstract='true'><Name>base</Name><Health>30</Health>"
                      "<Abilities><Ability>guard</Ability></Abilities></Crew>\n";
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        xml += "<Crew><Name>crew_" + n + "</Name>" + (i % 4 == 0 ? "<Template>base</Template>" : "") +
               "<Health>" + std::to_string(20 + i % 50) + ".5</Health><Level>" + std::to_string(i % 10) +
               "</Level><Elite>" + (i % 7 == 0 ? "true" : "false") + "</Elite><Size>120 60</Size>" +
               "<Weapon>weapon_" + std::to_string(i % 40) + "</Weapon><Abilities><Ability>move</Ability>" +
               "<Ability>shoot_" + std::to_string(i % 13) + "</Ability></Abilities></Crew>\n";
    }
    return xml + "</CrewDefinitions>\n";
}

// The generated file in a bundle folder of its own, mounted as root 0 for the whole run.
struct Bundle
{
    Bundle()
    {
        std::string pattern = (fs::temp_directory_path() / "vek-bench-definitions-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        fs::create_directories(folder / "Bundle" / "Definitions");
        file = (folder / "Bundle" / "Definitions" / "crew.xml").string();
        std::ofstream(file, std::ios::binary) << GeneratedFile();
        vek::FileHandler::Init((folder / "Bundle").string(), (folder / "User").string());
    }
    ~Bundle() { fs::remove_all(folder); }

    fs::path folder;
    std::string file;
};

const Bundle& GetBundle()
{
    static const Bundle bundle;
    return bundle;
}

template <class Definition> std::unique_ptr<vek::DefinitionTable<Definition>> LoadTable()
{
    auto table = std::make_unique<vek::DefinitionTable<Definition>>("CrewDefinitions", "Crew", "Name", "", 0);
    table->LoadFile("Definitions/crew.xml");
    benchmark::DoNotOptimize(table->GetCount());
    return table;
}

template <class Definition> void LoadThroughTable(benchmark::State& state)
{
    GetBundle();
    for (auto _ : state) {
        auto table = LoadTable<Definition>();
        // Tables live for the whole run in the program: their teardown is not part of loading.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void TableLoad(benchmark::State& state)
{
    LoadThroughTable<CrewDefinition>(state);
}
BENCHMARK(TableLoad)->Unit(benchmark::kMillisecond);

void LoaderOnly(benchmark::State& state)
{
    LoadThroughTable<BareDefinition>(state);
}
BENCHMARK(LoaderOnly)->Unit(benchmark::kMillisecond);

// The yardstick: the XML library reading and parsing the same file, its document then released.
void ParseBare(const std::string& file)
{
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(file.c_str()));
}

void BareParse(benchmark::State& state)
{
    const std::string& file = GetBundle().file;
    for (auto _ : state)
        ParseBare(file);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);

// The bare parse and the loader in turn, one pair at a time, so that both meet the same state of a shared
// machine, whose speed can change by half from one second to the next: the median of the pairs' ratios
// ("ratio") is far steadier than the ratio of LoaderOnly and BareParse timed apart.
void LoaderOverBareParse(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string& file = GetBundle().file;
    std::vector<double> ratios;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ParseBare(file);
        const Clock::time_point parsed = Clock::now();
        auto table = LoadTable<BareDefinition>();
        const Clock::time_point loaded = Clock::now();
        ratios.push_back(std::chrono::duration<double>(loaded - parsed) / (parsed - start));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["ratio"] = *middle;
}
BENCHMARK(LoaderOverBareParse)->Unit(benchmark::kMillisecond);

} // namespace
