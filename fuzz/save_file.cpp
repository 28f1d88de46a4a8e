// Arbitrary bytes as a whole save file, loaded against the sample definitions with the real space game and a
// stand-in for the world state. A load must either succeed, and then give a campaign whose save loads back
// and saves the same bytes again, or fail with the archive's error; never crash or read outside the bytes.
#include "SampleStages.h"
#include "SaveEnvelope.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/saves/SaveFile.h"
#include "game/space/SpaceGame.h"
#include "game/space/SpaceMapAsset.h"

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

// The asset cache the space games share, with the space map asset type, so that a saved territory's map
// loads.
vek::SystemComponents& Components()
{
    static vek::AssetHandler assets;
    static vek::SystemComponents components = [] {
        vek::RegisterAssetType<vek::SpaceMapAsset>("SpaceMap");
        vek::SystemComponents made;
        made.assetHandler = &assets;
        return made;
    }();
    return components;
}

struct Campaign
{
    vek::SaveFileOwners Owners() { return {*persistent, session, space, world, nullptr, &assets}; }

    vek::AssetHandler& assets = *Components().assetHandler;
    std::shared_ptr<vek::Persistent> persistent = std::make_shared<vek::Persistent>();
    vek::GameSession session{persistent};
    vek::SpaceGame space{Components(), session};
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
