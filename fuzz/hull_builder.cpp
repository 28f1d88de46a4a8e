// Arbitrary bytes as a saved tile map, its outside marked by a flood from the border as the battle marks it,
// then wrapped in the sample hull "hull_standard" (pieces of the sample sizes) with its decals from a fixed
// seed. Nothing may crash or read outside the cells, every loop must end, and no hull holds more decals than
// the limit.
#include "../tests/support/HullFolder.h"
#include "../tests/support/OutsideMark.h"
#include "../tests/support/TempFolder.h"
#include "RecordRoundTrip.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/visual/tiles/HullBuilder.h"
#include "game/world/tilemap/TileMap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Fixture
{
    Fixture()
    {
        vek::Random::InitGlobal(1);
        vek::FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", user / "user");
        const_cast<vek::DefinitionTable<vek::HullDecalDefinition>&>(vek::HullDecalDefinition::GetTable())
            .LoadFiles("Definitions/hull_decals.xml");
        const_cast<vek::DefinitionTable<vek::HullDefinition>&>(vek::HullDefinition::GetTable())
            .LoadFiles("Definitions/hulls.xml");
        hull = vek::HullDefinition::Find("hull_standard");
        if (!hull)
            std::abort();
        // The pieces as the sample art draws them.
        pieces = std::make_unique<vek::test::HullFolder>(std::vector<vek::test::HullFolder::Piece>{
            {"border", 128, 32},
            {"border_end", 64, 32},
            {"corner_in", 64, 64},
            {"corner_out", 64, 64},
            {"diagonal_sw_ne", 128, 64},
            {"diagonal_se_nw", 128, 64},
            {"antenna", 48, 24},
            {"vent", 32, 48},
        });
    }

    vek::test::TempFolder user;
    std::shared_ptr<const vek::HullDefinition> hull;
    std::unique_ptr<vek::test::HullFolder> pieces;
    vek::HullBuildCache cache;
};

bool Finite(const vek::fpRect& rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
           std::isfinite(rect.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    vek::TileMap map(vek::Random::GetGlobal());
    if (!LoadFromBytes(map, data, size))
        return 0;
    for (const std::shared_ptr<vek::TileMapLayer>& layer : map.layers)
        if (layer.get() == map.GetForegroundLayer())
            vek::test::MarkOutside(*layer);
    map.hull = fixture.hull;
    vek::HullVisual hull;
    vek::Random random(83);
    vek::BuildHullVisual(map, hull, fixture.pieces->textures, fixture.cache, random);
    if (hull.backDecals.size() + hull.frontDecals.size() > vek::kMaxHullDecals)
        std::abort();
    for (const vek::HullQuad& quad : hull.quads)
        if (!Finite(quad.bounds))
            std::abort();
    return 0;
}
