// Arbitrary bytes as a saved campaign record, read against the sample definitions: the header alone, as a
// profile slot reads it, and the whole record. A load must either succeed, and then save a record that
// loads back and saves the same, or fail with the archive's error; never crash or read outside the bytes.
#include "../tests/support/TempFolder.h"
#include "RecordRoundTrip.h"
#include "engine/foundation/DefinitionTableBase.h"
#include "engine/foundation/FileHandler.h"
#include "game/session/Persistent.h"

#include <string>

namespace {

struct SampleDefinitions
{
    SampleDefinitions()
    {
        vek::FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", user / "user");
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
    }

    vek::test::TempFolder user;
};

// The header's record under the names the round-trip helpers call.
struct HeaderRecord
{
    vek::PersistentHeader header;
    void Save(vek::OutputArchive& out) const { header.SaveHeader(out); }
    void Load(vek::InputArchive& in) { header.LoadHeader(in); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleDefinitions samples;
    CheckMadeRecordRoundTrip([] { return HeaderRecord(); }, data, size);
    CheckMadeRecordRoundTrip([] { return vek::Persistent(); }, data, size);
    return 0;
}
