// The first character pass of one frame over 8 sample gunners and 30 crates aboard a ship, all in view:
// state sync, greying, placement, talk, markers, foot planting and blinks on top of each character's own
// update. The yardstick is the bare RigidCharacter::Update of the same 38 characters; the pass aims at
// 0.3 ms.
#include "../tests/support/GridTileMap.h"
#include "BenchBattle.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/entities/Actor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kActors = 8;
constexpr int kObjects = 30;
constexpr float kTileWidth = 120.0f;
// Within a tile of each deck's walkway.
constexpr float kUpperDeck = 90.0f;
constexpr float kLowerDeck = 210.0f;

// A shell of wall round two decks of floor, 22 tiles wide.
const std::vector<std::string> kShip = {
    "######################", "#....................#", "#____________________#",
    "#....................#", "#____________________#", "######################",
};

// The gunners on the lower deck, the crates over both; the camera sees the whole ship.
struct PassBattle : vek::bench::BenchBattle
{
    PassBattle() : factory(assets)
    {
        assets.LoadDefinitions();
        world.Characters = std::make_unique<vek::RigidCharacterSimulator>(factory, world, simulator);
        world.PlayerFaction = "crew";
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        const vek::GeneratorDefinition generator("ship", "", "", "", true);
        entities.SpawnShip(vek::test::GridTileMap(kShip), {}, generator, vek::MissionSpawnRequests(), true,
                           0.0f);
        for (int i = 0; i < kActors; ++i)
            entities.SpawnActor("crew_gunner", {180.0f + kTileWidth * float(i), kLowerDeck}, true);
        for (int i = 0; i < kObjects; ++i) {
            const float deck = i < kObjects / 2 ? kUpperDeck : kLowerDeck;
            entities.SpawnGameObject("cargo_crate",
                                     {180.0f + 0.5f * kTileWidth * float(i % 15 * 2 + 1), deck}, true);
        }
        world.Camera.visibleRect = vek::fpRect(0.0f, 0.0f, 22.0f * kTileWidth, 6.0f * 60.0f);
    }

    vek::AssetHandler assets;
    vek::RigidCharacterFactory factory;
};

PassBattle& TheBattle()
{
    static PassBattle* battle = [] {
        vek::bench::LoadBattleContent();
        vek::RegisterEngineAssetTypes();
        return new PassBattle();
    }();
    return *battle;
}

void BareCharacterUpdate(benchmark::State& state)
{
    PassBattle& battle = TheBattle();
    auto& registry = battle.world.Characters->Registry;
    for (auto _ : state)
        for (auto& [id, record] : registry)
            record.character->Update(kDt);
    state.SetItemsProcessed(state.iterations() * int64_t(registry.size()));
    state.counters["characters"] = double(registry.size());
}
BENCHMARK(BareCharacterUpdate)->Unit(benchmark::kMicrosecond);

void UpdateFirstPass(benchmark::State& state)
{
    PassBattle& battle = TheBattle();
    vek::RigidCharacterSimulator& characters = *battle.world.Characters;
    for (auto _ : state)
        characters.UpdateFirstPass(kDt);
    state.SetItemsProcessed(state.iterations() * int64_t(characters.Registry.size()));
    state.counters["characters"] = double(characters.Registry.size());
}
BENCHMARK(UpdateFirstPass)->Unit(benchmark::kMicrosecond);

} // namespace
