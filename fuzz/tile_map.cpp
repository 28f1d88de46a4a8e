// Arbitrary bytes as a saved tile map, read against the sample definitions (its hull and its rooms'
// environments name rows of them). A load must either succeed, and then save a record that loads back and
// saves the same, or fail with the archive's error; never crash, read outside the bytes or allocate more
// cells than the bytes hold.
#include "../tests/support/TempFolder.h"
#include "RecordRoundTrip.h"
#include "engine/foundation/FileHandler.h"
#include "engine/foundation/Random.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/definitions/HullDefinition.h"
#include "game/world/TileMap.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleDefinitions samples;
    CheckMadeRecordRoundTrip([] { return vek::TileMap(); }, data, size);
    return 0;
}
