/*
 * Builds a save in memory, checks and opens one read from disk, and loads its records into their
 * owners. Build and Load must treat the records in the same order: campaign, session, space game,
 * world state, then achievements if present. LoadGame runs the whole reading path, from Read
 * through OpenEnvelope to Load, and turns a corrupt file into a message and a menu request.
 * RefreshAfterLoad ends each load by bringing an older campaign up to this build. Writing the
 * built save to disk is left to the caller.
 */
#include "game/session/saves/SaveFile.h"

#include "engine/foundation/files/Crc32.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/work/SettingOnMainThread.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/saves/BuildVersion.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace vek {

namespace SaveFile {

namespace {

// The version varint fills byte 0, the checksum bytes 1 to 4, and the records start at byte 5.
// These offsets hold while the version is below 128 and so takes one byte.
constexpr size_t kChecksumOffset = 1;
constexpr size_t kEnvelopeBytes = 5;
constexpr int kUserRoot = 1;

} // namespace

AchievementProgress* AchievementsForSave()
{
    const MenuDefinition* menus = MenuDefinition::GetDefault();
    // Without a default menu definition, achievements count as off.
    return menus && menus->EnableAchievements ? &AchievementProgress::Instance() : nullptr;
}

bool MayBuild(const GameSession& session, const std::string& fileName)
{
    return !SettingsHandler::Instance()->GetBool("World.DisableSaves") &&
           session.colourFadeState == GameSession::kColourFadeNone && !fileName.empty();
}

std::unique_ptr<OutputArchive> Build(const SaveFileOwners& owners)
{
    auto out = std::make_unique<OutputArchive>(kReservedBytes);
    out->WriteVarint(kFormatVersion);
    // Holds the checksum's place, since its value is known only once the records are written.
    out->WriteRaw(uint32_t(0));
    owners.persistent.Save(*out);
    owners.session.Save(*out);
    owners.spaceGame.Save(*out);
    owners.worldState.Save(*out);
    // This section goes last, so Load can tell that it is absent from the archive having no bytes
    // left.
    if (owners.achievements) {
        owners.achievements->WriteSaveSection(*out);
        owners.achievements->SaveProgressFile();
    }
    const ByteBuffer& bytes = out->Buffer();
    // Covers what follows the envelope, the same range OpenEnvelope sums, and then replaces the
    // placeholder in place.
    const uint32_t checksum = Crc32(bytes.Data() + kEnvelopeBytes, bytes.Size() - kEnvelopeBytes);
    out->Buffer().Overwrite(kChecksumOffset, &checksum, sizeof checksum);
    owners.session.playTimeAtLastSave = owners.persistent.CampaignPlayTime;
    return out;
}

std::shared_ptr<InputArchive> OpenEnvelope(ByteBuffer bytes, uint32_t& formatVersion)
{
    auto in = std::make_shared<InputArchive>(std::move(bytes));
    formatVersion = in->ReadVersion(kFormatVersion);
    const uint32_t stored = in->ReadUInt32();
    const ByteBuffer& buffer = in->Buffer();
    // Must run right after the two envelope reads, while the position still marks the start of the
    // summed range.
    InputArchive::Check(Crc32(buffer.Data() + buffer.Position(), buffer.Remaining()) == stored,
                        "Invalid checksum");
    // Version 0 has one more 32-bit value ahead of the records. The checksum covers it, so it is
    // skipped after the check.
    if (formatVersion == 0)
        in->ReadUInt32();
    return in;
}

std::shared_ptr<InputArchive> Read(const std::string& fileName, uint32_t& formatVersion)
{
    const std::optional<uint64_t> stored = FileHandler::GetStoredSize(fileName, kUserRoot);
    // Tested before reading, so an oversized file is not brought into memory. The size may be
    // unknown here, hence the second test on the bytes actually read.
    InputArchive::Check(!stored || *stored <= kMaxFileBytes, "Save file too large");
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = FileHandler::ReadFile(fileName, bytes, kUserRoot, false);
    InputArchive::Check(size <= kMaxFileBytes, "Save file too large");
    // The aliasing shared_ptr points at the bytes while sharing ownership of the array, so the
    // buffer keeps them alive.
    return OpenEnvelope(ByteBuffer(std::shared_ptr<const void>(bytes, bytes.get()), size), formatVersion);
}

void Load(const SaveFileOwners& owners, InputArchive& in)
{
    owners.persistent.Load(in);
    owners.session.Load(in);
    // This and the two deck calls take nothing from the archive; they run once the campaign and
    // session are read and before the space game record.
    if (owners.assets)
        owners.session.ApplyTerritoryToSpaceState(*owners.assets);
    owners.persistent.PickupDecks.Refill();
    owners.persistent.LootDecks.Fill();
    owners.spaceGame.Load(in);
    owners.worldState.Load(in);
    // A save made while achievements were off ends where their section would begin.
    if (owners.achievements && in.Buffer().Remaining() != 0)
        owners.achievements->ReadSaveSection(in);
    owners.session.playTimeAtLastSave = owners.persistent.CampaignPlayTime;
    RefreshAfterLoad(owners.persistent);
}

std::string LoadGame(const SaveFileOwners& owners, const std::string& fileName)
{
    // AssetLoadError is caught ahead of the general handler, so missing content is not reported as
    // a broken save.
    try {
        uint32_t formatVersion = 0;
        const std::shared_ptr<InputArchive> in = Read(fileName, formatVersion);
        Load(owners, *in);
        return {};
    } catch (const AssetLoadError&) {
        // Content the save needs is missing or broken, not the save: its slot stays as it is.
        throw;
    } catch (const std::runtime_error& error) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                        "Save file '" + fileName + "' cannot be loaded: " + error.what());
        OpenBrokenProfileMenu();
        return error.what();
    }
}

void OpenBrokenProfileMenu()
{
    SetSettingOnMainThread("Menus.TriggerMenu", Variant("profiles_menu_profile_broken"));
}

bool UpgradeSaveVersion(Persistent& persistent)
{
    const BuildVersion build = GetBuildVersion();
    // The first part is left out on both sides: 80010200 and 90010200 both reduce to 10200, so
    // neither counts as older.
    if (BuildVersion::FromPacked(persistent.PackedBuildVersion).PackMinor() >= build.PackMinor())
        return false;
    persistent.PackedBuildVersion = build.Pack();
    return true;
}

void RefreshAfterLoad(Persistent& persistent)
{
    if (!UpgradeSaveVersion(persistent))
        return;
    const DefinitionTable<EncounterDefinition>& encounters = EncounterDefinition::GetTable();
    const DefinitionTable<LootDefinition>& loot = LootDefinition::GetTable();
    // Rebuilds the limit from the start size plus the slots of all taken loot: a start of 6 with
    // items worth 2 and 1 gives 9.
    int32_t size = Constants::GetDefault().inventoryStartSize;
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < encounters.GetCount(); ++i) {
        const EncounterDefinition& encounter = *encounters.GetAt(i);
        const std::string location = encounter.sharedLocationName.str();
        // Taken loot is stored per location, so encounters that share one are counted once, using
        // the loot list of the first in table order.
        if (!seen.insert(location).second)
            continue;
        for (const uint32_t taken : persistent.Encounters[location].Taken) {
            // An index past the encounter's list, from an edited or older save, adds nothing.
            if (taken >= encounter.masterLoot.size())
                continue;
            const std::shared_ptr<LootDefinition> item = loot.Find(encounter.masterLoot[taken]);
            if (item && item->inventorySlots >= 1)
                size += item->inventorySlots;
        }
    }
    // A negative sum would wrap to a huge limit in the unsigned cast.
    persistent.Items.Inventory.SizeLimit = uint32_t(std::max(size, 0));
}

} // namespace SaveFile

} // namespace vek
