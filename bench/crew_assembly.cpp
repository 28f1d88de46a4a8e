// The crew assembly runs at every rebuild of an actor's actions and every crew preview. Its yardstick is
// the one copy of the ActorDefinition it makes; the folds over ten sources should stay within twice that.
#include "../tests/game/definitions/RowTable.h"
#include "game/session/campaign/CrewAssembly.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/PersonaState.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Stands in for a live actor: it hands out the perk names the benchmark puts in and answers 1 for
// whichever modifier is counted.
struct TenPerkActor : vek::CrewAssemblyActor
{
    std::vector<vek::const_string_ref> perks;

    std::vector<vek::const_string_ref> GetPerkNames() const override { return perks; }
    int32_t CountModifierInstances(vek::const_string_ref) const override { return 1; }
};

// Ten rows, perk0 to perk9, alike except for their names, so each adds the same three properties
// and weapon class to the fold.
std::string PerkRows()
{
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<Perk><Name>perk" + std::to_string(i) +
                "</Name><Property HitPoints=\"1\" RunDistance=\"0.5\" HurtMultiplier=\"0.9\"/>"
                "<WeaponClasses><WeaponClass>rifle</WeaponClass></WeaponClasses></Perk>";
    return rows;
}

// The tables both benchmarks read, parsed from inline XML. Utilities, personas and thresholds are
// given no rows, so the perks and the difficulty are what these tables add to the base actor.
struct Definitions
{
    vek::test::RowTable<vek::ActorDefinition> actors{
        "ActorDefinitions", "Actor",
        "<Actor><Name>ava</Name><HitPoints>10</HitPoints><RunDistance>4</RunDistance>"
        "<WeaponClasses><WeaponClass>pistol</WeaponClass></WeaponClasses></Actor>"};
    vek::test::RowTable<vek::PerkDefinition> perks{"PerkDefinitions", "Perk", PerkRows()};
    vek::test::RowTable<vek::UtilityDefinition> utilities{"UtilityDefinitions", "Utility", ""};
    vek::test::RowTable<vek::DifficultyDefinition> difficulties{
        "Difficulties", "Difficulty",
        "<Difficulty><Name>normal</Name><PlayerHealthMultiplier>1.5</PlayerHealthMultiplier></Difficulty>"};
    vek::test::RowTable<vek::PersonaDefinition> personas{"PersonaDefinitions", "Persona", ""};
    vek::test::RowTable<vek::ExperienceDefinition> thresholds{"ExperienceDefinitions", "Experience", ""};
};

// Built on the first call and shared afterwards. Both benchmarks call it ahead of their loops,
// which keeps the XML parsing out of the timings.
const Definitions& Samples()
{
    static const Definitions definitions;
    return definitions;
}

void CopyDefinition(benchmark::State& state)
{
    // The lookup happens once, outside the loop; a pass then covers the allocation, the copy and
    // the release of that copy.
    const vek::ActorDefinition& actor = Samples().actors["ava"];
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_shared<vek::ActorDefinition>(actor));
}
BENCHMARK(CopyDefinition);

void BuildWithTenSources(benchmark::State& state)
{
    const Definitions& d = Samples();
    const vek::CrewAssemblyTables tables{&d.actors.Table(), &d.perks.Table(), &d.utilities.Table(),
                                         &d.difficulties.Table()};
    const vek::PersonaStates personas(d.personas.Table(), d.thresholds.Table());
    const vek::ItemCollection items;
    TenPerkActor actor;
    // These names must match the rows PerkRows writes, or the build would be asked for perks the
    // table does not hold.
    for (int i = 0; i < 10; ++i)
        actor.perks.emplace_back("perk" + std::to_string(i));
    vek::ActorChangeSources sources;
    for (auto _ : state) {
        // The same object goes into every build, so it is emptied first and each pass starts from
        // the same state.
        sources.clear();
        benchmark::DoNotOptimize(vek::BuildCrewActorDefinition("ava", items, "normal", personas, sources,
                                                               &actor, false, true, tables));
    }
}
BENCHMARK(BuildWithTenSources);

} // namespace
