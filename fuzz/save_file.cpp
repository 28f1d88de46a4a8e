// Arbitrary bytes as a whole save file, loaded against the sample definitions with stand-ins for the space
// game and the world state. A load must either succeed, and then give a campaign whose save loads back and
// saves the same bytes again, or fail with the archive's error; never crash or read outside the bytes.
#include "SampleStages.h"
#include "SaveEnvelope.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/saves/SaveFile.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A version, then a counted run of bytes.
struct OpaqueRecord : vek::SaveRecord
{
    std::vector<uint8_t> bytes;

    void Save(vek::OutputArchive& out) const override
    {
        out.WriteVarint(0);
        out.WritePodVector(bytes);
    }
    void Load(vek::InputArchive& in) override
    {
        in.ReadVersion(0);
        in.ReadPodVector(bytes);
    }
};

struct Campaign
{
    vek::SaveFileOwners Owners() { return {*persistent, session, space, world}; }

    std::shared_ptr<vek::Persistent> persistent = std::make_shared<vek::Persistent>();
    vek::GameSession session{persistent};
    OpaqueRecord space;
    OpaqueRecord world;
};

// Loads the file into a fresh campaign; false on the archive's error.
bool LoadInto(Campaign& campaign, const std::vector<uint8_t>& bytes)
{
    try {
        uint32_t formatVersion = 0;
        vek::SaveFile::Load(campaign.Owners(), *vek::SaveFile::OpenEnvelope(BufferOf(bytes), formatVersion));
    } catch (const vek::InputArchive::CorruptData&) {
        return false;
    }
    return true;
}

std::vector<uint8_t> SavedFile(Campaign& campaign)
{
    const std::unique_ptr<vek::OutputArchive> save = vek::SaveFile::Build(campaign.Owners());
    const uint8_t* data = save->Buffer().Data();
    return std::vector<uint8_t>(data, data + save->Size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleStages samples;
    for (const std::vector<uint8_t>& bytes : SaveFileVariants(data, size)) {
        Campaign campaign;
        if (!LoadInto(campaign, bytes))
            continue;
        const std::vector<uint8_t> saved = SavedFile(campaign);
        Campaign reloaded;
        if (!LoadInto(reloaded, saved) || SavedFile(reloaded) != saved)
            std::abort();
    }
    return 0;
}
