// A save is built in memory at every autosave and read at every load. The floor of both is what any save
// must do with its bytes: a checksum over them and one copy; the synced write to disk is timed on its own.
// The sample is a battle: the campaign, the world's record and the entity list of a generated ship.
#include "../tests/game/definitions/SampleBundle.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/saves/SaveFile.h"
#include "game/space/SpaceGame.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/EntityList.h"
#include "game/world/entities/Loot.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/levels/Tileset.h"
#include "game/world/World.h"
#include "game/world/generator/LevelGenerator.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The entity a generated ship's spawn record stands for, as the ship setup would make it.
std::unique_ptr<vek::Entity> MakeSpawned(const vek::SpawnEntity& spawn, vek::Random& random)
{
    // Stays null when the definition name is in neither table, and the caller has to skip such
    // records.
    std::unique_ptr<vek::Entity> entity;
    // A shape record is settled by its kind alone. Any other record must carry pEntity, which is
    // dereferenced here without a test. Actors are looked up before objects, so a name in both
    // tables makes an Actor.
    if (spawn.shape) {
        entity =
            std::make_unique<vek::ShapeObject>(vek::ShapeObject::ShapeTypeEnum(spawn.shape->kind), random);
    } else if (auto actor = vek::ActorDefinition::GetTable().Find(spawn.pEntity->definitionName.view())) {
        entity = std::make_unique<vek::Actor>(std::move(actor), random);
    } else if (auto object =
                   vek::GameObjectDefinition::GetTable().Find(spawn.pEntity->definitionName.view())) {
        // The special type is read before the definition is moved into the entity; after the move
        // the pointer must not be used.
        if (object->specialType == vek::kSpecialTypeDoor)
            entity = std::make_unique<vek::Door>(std::move(object), random);
        else if (object->specialType == vek::kSpecialTypeLoot)
            entity = std::make_unique<vek::Loot>(std::move(object), random);
        else
            entity = std::make_unique<vek::GameObject>(vek::GameObject::kPlain, std::move(object), random);
    }
    return entity;
}

// The simulator's part of a save: the world's record, then the entity list of one generated ship.
struct BattleRecord : vek::SaveRecord
{
    // Generates the ship once, so the definition tables have to be loaded before a BattleRecord is
    // made: the encounter found by name is dereferenced at once.
    explicit BattleRecord(vek::GameSession& session) : world(&session)
    {
        vek::LevelGenerator::TilesetMap tilesets;
        tilesets["Tilesets/drifter.xml"] = std::make_shared<vek::Tileset>("Tilesets/drifter.xml");
        // One generator with a fixed seed serves the map, the level and then each entity in turn.
        // Reordering these steps can change the sample ship and so the size of the save.
        vek::Random random(1);
        auto map = std::make_unique<vek::TileMap>(random);
        std::vector<vek::SpawnEntity> spawns;
        vek::LevelGenerator(tilesets).Generate(
            *map, vek::EncounterDefinition::GetTable().Find("pirate_raid")->generator, spawns, random);
        // The map goes in first, after the generator has filled it, and so gets Id 1 below.
        entities.push_back(std::move(map));
        for (const vek::SpawnEntity& spawn : spawns)
            if (std::unique_ptr<vek::Entity> entity = MakeSpawned(spawn, random))
                entities.push_back(std::move(entity));
        // Ids follow the list order from 1, so the first spawned entity gets 2. They are given
        // once the list is complete, which leaves no gaps for skipped records.
        for (size_t i = 0; i < entities.size(); ++i)
            entities[i]->Id = uint32_t(i + 1);
    }

    // Writes the world before the entities; Load reads in the same order, and the two must be
    // changed together.
    void Save(vek::OutputArchive& out) const override
    {
        world.SaveState(out);
        // Borrowed pointers for the length of the call; the entities stay owned by the record.
        std::vector<const vek::Entity*> saved;
        for (const auto& entity : entities)
            saved.push_back(entity.get());
        vek::SaveEntityList(out, saved);
    }
    // Adding the entities to the world is the world's work, not the reader's: they are read and dropped.
    void Load(vek::InputArchive& in) override
    {
        world.LoadState(in);
        // A new generator for every load, so each iteration starts from the same random state.
        vek::Random random(1);
        // The list that was read is a temporary, destroyed at the end of this statement, so its
        // teardown is part of the measured load. The record's own entities are left alone, and
        // later saves write the same list.
        benchmark::DoNotOptimize(vek::LoadEntityList(
            in, [](vek::Random& r) { return std::make_unique<vek::TileMap>(r); }, random));
    }

    vek::World world;
    std::vector<std::unique_ptr<vek::Entity>> entities;
};

// Holds everything a save is built from. Members are destroyed in reverse order, so the battle and
// the space game go before the session they were built on, and the sample bundle goes last.
struct Campaign
{
    Campaign()
    {
        vek::Random::InitGlobal(7);
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        // Works from the animation table, so it follows the loading of the definitions.
        vek::BuildAnimationMachines(vek::AnimationDefinition::GetTable(), vek::GetAnimationMachines());
        persistent = std::make_shared<vek::Persistent>();
        persistent->Difficulty = "Regular";
        session = std::make_unique<vek::GameSession>(persistent);
        // Set before the space game is made, because its constructor is handed these components.
        components.assetHandler = &assets;
        space = std::make_unique<vek::SpaceGame>(components, *session);
        // Comes last, since generating the ship needs both the loaded definitions and the session.
        battle = std::make_unique<BattleRecord>(*session);
    }

    vek::SaveFileOwners Owners() { return {*persistent, *session, *space, *battle}; }

    vek::test::SampleBundle bundle;
    vek::AssetHandler assets;
    vek::SystemComponents components;
    std::shared_ptr<vek::Persistent> persistent;
    std::unique_ptr<vek::GameSession> session;
    std::unique_ptr<vek::SpaceGame> space;
    std::unique_ptr<BattleRecord> battle;
};

// Built on the first call, by whichever benchmark runs first and ahead of its timed loop, then
// shared by the others, so the setup cost shows in no result.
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
        // The archive is made and freed within the iteration, so its memory handling counts
        // towards the build.
        const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
        size = save->Size();
        benchmark::DoNotOptimize(save->Buffer().Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * size));
}
BENCHMARK(BuildSave);

// As a load reads it: the envelope with its checksum, then every record into the owners.
void ReadSave(benchmark::State& state)
{
    Campaign& campaign = Sample();
    const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
    // Made once outside the timing; each iteration opens a new envelope over this same block and
    // so reads again from the start.
    const std::shared_ptr<const uint8_t[]> block = save->Buffer().MakeShared();
    const size_t size = save->Size();
    for (auto _ : state) {
        uint32_t formatVersion = 0;
        const std::shared_ptr<vek::InputArchive> in =
            vek::SaveFile::OpenEnvelope(vek::ByteBuffer(block, size), formatVersion);
        // Loads into the same owners the save was built from, so a benchmark that runs later works
        // on the loaded campaign.
        vek::SaveFile::Load(campaign.Owners(), *in);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * size));
    state.counters["bytes"] = double(size);
    // Counts the tile map too, as it is the first entry of the list.
    state.counters["entities"] = double(campaign.battle->entities.size());
}
BENCHMARK(ReadSave);

void ChecksumAndCopyFloor(benchmark::State& state)
{
    Campaign& campaign = Sample();
    const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
    const uint8_t* bytes = save->Buffer().Data();
    const size_t size = save->Size();
    // Allocated before the loop, so the floor holds the copy itself and no allocation.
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
    // The save is already built, so only the write is timed, with the same bytes going to the same
    // name in every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(vek::FileHandler::WriteBuffer("savegame_000.dat", save->Buffer(), 1));
}
BENCHMARK(SyncedWrite)->Unit(benchmark::kMillisecond);

} // namespace
