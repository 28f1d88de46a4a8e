// Arbitrary bytes as a ".le" patch set: each of its patches, made into a ship by the one-patch road over the
// sample definitions, must either throw CheckReleaseError or give records, rooms and room numbers that
// agree with each other.
#include "OneFileBundle.h"
#include "SampleStages.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/generator/LevelGenerator.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void CheckShip(const vek::TileMap& map, const std::vector<vek::SpawnEntity>& spawns)
{
    const size_t rooms = map.rooms.size();
    if (rooms == 0 || rooms > vek::TileCell::kRoomCount)
        std::abort();
    for (const vek::RoomInfo& room : map.rooms)
        if (room.doorNeighbours.size() != room.doorTiles.size() || room.width < 0 || room.height < 0)
            std::abort();
    for (const auto& layer : map.layers)
        for (const uint32_t cell : layer->cells)
            if (vek::TileCell::RoomIndexOf(cell) >= rooms)
                std::abort();
    for (const vek::SpawnEntity& record : spawns)
        if ((record.pEntity == nullptr) == (record.shape == nullptr) ||
            (record.pEntity && (record.room < 0 || static_cast<size_t>(record.room) >= rooms)))
            std::abort();
}

// The sample tables and tile set, read before the bundle becomes the one fuzzed file.
struct Fixture
{
    Fixture()
    {
        tilesets["Tilesets/drifter.xml"] = std::make_shared<vek::Tileset>("Tilesets/drifter.xml");
        bundle = std::make_unique<OneFileBundle>("Patchsets/fuzz.le");
    }

    SampleStages stages;
    vek::LevelGenerator::TilesetMap tilesets;
    std::unique_ptr<OneFileBundle> bundle;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    fixture.bundle->Write(data, size);
    vek::ClearPatchsetCache();
    std::shared_ptr<const vek::Patchset> set;
    try {
        set = vek::LoadPatchset("fuzz");
    } catch (const vek::CheckReleaseError&) {
        return 0;
    }
    for (const auto& [name, patch] : set->GetPatches()) {
        vek::GeneratorDefinition definition("fuzz", "fuzz", name, "hull_standard", false);
        definition.lockedDoors = {0, 2};
        vek::Random random(static_cast<uint32_t>(size));
        auto map = std::make_unique<vek::TileMap>(random);
        std::vector<vek::SpawnEntity> spawns;
        try {
            vek::LevelGenerator(fixture.tilesets).Generate(*map, definition, spawns, random);
        } catch (const vek::CheckReleaseError&) {
            continue;
        }
        CheckShip(*map, spawns);
    }
    return 0;
}
