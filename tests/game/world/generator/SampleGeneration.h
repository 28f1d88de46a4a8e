#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "game/world/generator/LevelGenerator.h"

#include "../../definitions/SampleBundle.h"
#include "GlobalRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vek::test {

// A generation over the sample bundle: its tables, its tile set and the global Random from one seed.
class SampleGeneration : public testing::Test
{
protected:
    explicit SampleGeneration(uint32_t seed) : random(seed)
    {
        DefinitionTableBase::LoadTablesOnce(kFrontEndDefinitionStage);
        DefinitionTableBase::LoadTablesOnce(3);
        tilesets["Tilesets/drifter.xml"] = std::make_shared<Tileset>("Tilesets/drifter.xml");
    }

    GlobalRandom random;
    SampleBundle bundle;
    LevelGenerator::TilesetMap tilesets;
    TileMap map{Random::GetGlobal()};
    std::vector<SpawnEntity> spawns;
};

} // namespace vek::test
