/*
 * Loads one encounter and its tile set on first use and hands the same read-only data to all
 * callers. Ship generation takes the generator settings and tile sets from here and draws from the
 * global Random, which this load seeds, so the order of calls decides which ships come out.
 */
#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/levels/Tileset.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vek::bench {

// The sample boarding encounter with the tables and tile set its ships need, loaded once; seeds the global
// Random with 7.
struct SampleEncounter
{
    // Callers read encounter->generator without a check, so the id looked up below must exist in
    // the loaded tables.
    std::shared_ptr<EncounterDefinition> encounter;
    LevelGenerator::TilesetMap tilesets;
    MissionSpawnRequests requests;
};

inline const SampleEncounter& TheSampleEncounter()
{
    static const SampleEncounter sample = [] {
        const std::string user = (std::filesystem::temp_directory_path() / "vek-bench-ships").string();
        FileHandler::Init(VEK_BUNDLE_DIR, user);
        Random::InitGlobal(7); // loading draws too
        DefinitionTableBase::LoadTables(2);
        DefinitionTableBase::LoadTables(3);
        SampleEncounter loaded;
        // The lookup has to follow LoadTables, which fills the table it searches.
        loaded.encounter = EncounterDefinition::GetTable().Find("pirate_raid");
        loaded.tilesets["Tilesets/drifter.xml"] = std::make_shared<Tileset>("Tilesets/drifter.xml");
        loaded.requests.requests = {{"crew_gunner", 1, 2, 1}};
        return loaded;
    }();
    return sample;
}

} // namespace vek::bench
