// Arbitrary bytes as a saved tile map, read against the sample definitions (its hull and its rooms'
// environments name rows of them). A load must either succeed, and then save a record that loads back and
// saves the same, or fail with the archive's error; never crash, read outside the bytes or allocate more
// cells than the bytes hold. The queries over a loaded map stay inside its arrays.
#include "../tests/support/TempFolder.h"
#include "RecordRoundTrip.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct SampleDefinitions
{
    SampleDefinitions()
    {
        vek::Random::InitGlobal(1);
        vek::FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", user / "user");
        const_cast<vek::DefinitionTable<vek::EnvironmentDefinition>&>(vek::EnvironmentDefinition::GetTable())
            .LoadFiles("Definitions/environments.xml");
        const_cast<vek::DefinitionTable<vek::HullDefinition>&>(vek::HullDefinition::GetTable())
            .LoadFiles("Definitions/hulls.xml");
    }

    vek::test::TempFolder user;
};

// Queries over whatever loaded must stay inside the arrays: rays from the map's corner and middle in eight
// directions, a rectangle over everything, and cell words along the diagonal.
void QueryLoaded(const uint8_t* data, size_t size)
{
    vek::TileMap map(vek::Random::GetGlobal());
    if (!LoadFromBytes(map, data, size))
        return;
    const vek::TileMapLayer& layer = *map.GetForegroundLayer();
    const vek::fpVector2 origin = map.Body.GetPosition();
    const vek::fpVector2 middle = origin + vek::fpVector2(layer.width * 60.0f, layer.height * 30.0f);
    for (int i = 0; i < 8; ++i) {
        const vek::fpVector2 direction(std::cos(i * 0.7853982f), std::sin(i * 0.7853982f));
        vek::TraceResult result;
        map.TraceSegment(origin, direction, ~0u, result, 1e6f);
        map.TraceSegment(middle, direction, ~0u, result, 1e6f);
    }
    map.TestRect({origin.x - 1000.0f, origin.y - 1000.0f, 1e6f, 1e6f}, ~0u, true);
    const vek::iVector2 tile = map.GetTilePosition();
    for (int64_t i = -1; i <= layer.width && i <= layer.height; ++i) {
        const vek::iVector2 at(int32_t(std::clamp<int64_t>(tile.x + i, INT32_MIN, INT32_MAX)),
                               int32_t(std::clamp<int64_t>(tile.y + i, INT32_MIN, INT32_MAX)));
        map.GetCellWord(at);
        map.GetRoomAt(at);
        map.QueryCellsAt(at, 0, -1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleDefinitions samples;
    CheckMadeRecordRoundTrip([] { return vek::TileMap(vek::Random::GetGlobal()); }, data, size);
    QueryLoaded(data, size);
    return 0;
}
