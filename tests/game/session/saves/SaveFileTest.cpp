/*
 * Exercises the save file both as raw bytes and as a load and save cycle. A campaign's owners go
 * through SaveFile::Build to bytes, which the tests measure, alter or put in the user folder, and
 * then come back through OpenEnvelope or LoadGame. The small helpers turn an envelope error into
 * text and restore the checksum after an edit, so that a test reaches the check it is after. The
 * last tests use opaque records and the real space game instead of the simpler campaign, and start
 * from seed files kept in the source tree.
 */
#include "../SaveFileSupport.h"

#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/session/saves/BuildVersion.h"
#include "game/space/SpaceGame.h"
#include "game/space/SpaceMapAsset.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace vek::test {
namespace {

// Gives the text of a CorruptData error, or "(no error)" when the envelope opens, so that one
// table can hold both outcomes. An exception of another type is not caught here and fails the
// calling test.
std::string EnvelopeError(const std::vector<uint8_t>& bytes, uint32_t* formatVersion = nullptr)
{
    ByteBuffer buffer(bytes.size());
    buffer.Append(bytes.data(), bytes.size());
    try {
        uint32_t version = 0;
        SaveFile::OpenEnvelope(std::move(buffer), version);
        if (formatVersion)
            *formatVersion = version;
    } catch (const InputArchive::CorruptData& error) {
        return error.what();
    }
    return "(no error)";
}

// What the process has read through the read calls so far ("rchar" of /proc/self/io).
uint64_t BytesReadByThisProcess()
{
    // The file consists of pairs such as "rchar: 1234". Extraction stops at white space, so the
    // colon stays in the key and has to be part of the comparison.
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "/proc/self/io has no rchar";
    return 0;
}

// Writes the CRC of the bytes from the given offset to the end into bytes 1 to 4, after the
// version byte. The vector needs at least five bytes and the offset must not pass its end, or the
// copy and the subtraction go out of range.
void StoreChecksum(std::vector<uint8_t>& bytes, size_t from)
{
    const uint32_t checksum = uint32_t(crc32(0, bytes.data() + from, uInt(bytes.size() - from)));
    std::memcpy(bytes.data() + 1, &checksum, 4);
}

TEST_F(SaveFileTest, TheChecksumIsZlibsCrcOfEverythingAfterIt)
{
    Campaign campaign;
    const std::vector<uint8_t> bytes = BytesOfSave(SaveFile::Build(campaign.Owners()));
    // Checked first because the code below copies bytes 1 to 4 and subtracts 5 from an unsigned
    // size.
    ASSERT_GT(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], 1);
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + 1, 4);
    EXPECT_EQ(stored, uint32_t(crc32(0, bytes.data() + 5, uInt(bytes.size() - 5))));
}

TEST_F(SaveFileTest, TheEnvelopeRefusesWhatItCannotTrust)
{
    Campaign campaign;
    const std::vector<uint8_t> good = BytesOfSave(SaveFile::Build(campaign.Owners()));
    const auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Format 0 has four more bytes between the checksum and the body. They are inserted at offset
    // 5 before the checksum is stored, because the checksum covers them too: it runs from offset 5
    // to the end, not from the body at offset 9.
    std::vector<uint8_t> formatZero = good;
    formatZero[0] = 0;
    formatZero.insert(formatZero.begin() + 5, {9, 9, 9, 9});
    StoreChecksum(formatZero, 5);
    struct Case
    {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Each altered byte is sure to differ from the original: adding 1 wraps 255 to 0, and an
    // exclusive or with a nonzero value flips at least one bit. The version byte lies outside the
    // checksum, so changing it alone gives the version error.
    const Case cases[] = {
        {"as written", good, "(no error)"},
        {"format 2, checksum bad as well", changed(1, uint8_t(good[1] + 1)), "Invalid checksum"},
        {"format 2", changed(0, 2), "Invalid version"},
        {"a body byte", changed(good.size() - 1, uint8_t(good.back() ^ 1)), "Invalid checksum"},
        {"a checksum byte", changed(3, uint8_t(good[3] ^ 0x40)), "Invalid checksum"},
        {"format 0 with its extra word", formatZero, "(no error)"},
        {"no bytes", {}, "Unexpected end of stream"},
        {"the version alone", {1}, "Unexpected end of stream"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnvelopeError(c.bytes), c.message) << c.label;
    // With the version and the checksum both wrong, the version error is the one reported, which
    // fixes the order of the two checks.
    std::vector<uint8_t> both = changed(0, 2);
    both[1] ^= 1;
    EXPECT_EQ(EnvelopeError(both), "Invalid version");

    // The extra word of format 0 is skipped: the campaign reads as written.
    PutUserFile("savegame_000.dat", formatZero);
    Campaign loaded;
    EXPECT_EQ(SaveFile::LoadGame(loaded.Owners(), "savegame_000.dat"), "");
}

TEST_F(SaveFileTest, ARoundTripGivesTheSameFile)
{
    Campaign campaign;
    campaign.persistent->Money = 777;
    campaign.persistent->CampaignPlayTime = 42.5;
    campaign.space.marker = 3;
    campaign.world.marker = 4;
    campaign.world.padding = 1000;
    const std::vector<uint8_t> bytes = BytesOfSave(SaveFile::Build(campaign.Owners()));
    // Building has a side effect on the session: it records the campaign's play time as that of
    // the last save.
    EXPECT_EQ(campaign.session.playTimeAtLastSave, 42.5);
    PutUserFile("savegame_001.dat", bytes);
    Campaign loaded;
    ASSERT_EQ(SaveFile::LoadGame(loaded.Owners(), "savegame_001.dat"), "");
    EXPECT_EQ(loaded.persistent->Money, 777);
    EXPECT_EQ(loaded.world.marker, 4u);
    EXPECT_EQ(loaded.session.playTimeAtLastSave, 42.5);
    // A load fills the decks and stamps the build; from then on a save reads back to itself.
    const std::vector<uint8_t> again = BytesOfSave(SaveFile::Build(loaded.Owners()));
    PutUserFile("savegame_001.dat", again);
    Campaign reloaded;
    ASSERT_EQ(SaveFile::LoadGame(reloaded.Owners(), "savegame_001.dat"), "");
    // The comparison is with the second save, not the first, since the first load may change what
    // is written.
    EXPECT_EQ(BytesOfSave(SaveFile::Build(reloaded.Owners())), again);
}

TEST_F(SaveFileTest, AchievementSectionsFollowTheOption)
{
    struct Case
    {
        bool atSave;
        bool atLoad;
    };
    // The four pairs cover a file with and without the section, each loaded with and without
    // progress to fill. On a failure the two flags are printed together: "01" is a file saved
    // without the section and loaded with the option on.
    for (const Case c : {Case{false, false}, Case{true, true}, Case{false, true}, Case{true, false}}) {
        AchievementProgress progress;
        Campaign campaign;
        PutUserFile("savegame_000.dat",
                    BytesOfSave(SaveFile::Build(campaign.Owners(c.atSave ? &progress : nullptr))));
        Campaign loaded;
        // A section left unread at the end is ignored; a missing one counts as none.
        EXPECT_EQ(SaveFile::LoadGame(loaded.Owners(c.atLoad ? &progress : nullptr), "savegame_000.dat"), "")
            << c.atSave << c.atLoad;
    }
}

TEST_F(SaveFileTest, SavesAreBuiltOnlyWhenAllowed)
{
    // The sample menus leave achievements on.
    EXPECT_EQ(SaveFile::AchievementsForSave(), &AchievementProgress::Instance());
    Campaign campaign;
    EXPECT_TRUE(SaveFile::MayBuild(campaign.session, "savegame_000.dat"));
    EXPECT_FALSE(SaveFile::MayBuild(campaign.session, ""));
    campaign.session.colourFadeState = GameSession::kColourFadeLeave;
    EXPECT_FALSE(SaveFile::MayBuild(campaign.session, "savegame_000.dat"));
    // The fade is put back first, so that the refusal below can come only from the setting.
    campaign.session.colourFadeState = GameSession::kColourFadeNone;
    SettingsHandler::Instance()->Set("World.DisableSaves", Variant(std::string("true")));
    EXPECT_FALSE(SaveFile::MayBuild(campaign.session, "savegame_000.dat"));
}

TEST_F(SaveFileTest, MissingAndOversizedFilesAreRefused)
{
    Campaign campaign;
    // A missing file fails with the same message as an empty one. It is also logged by name and
    // sends the menus to the broken-profile screen.
    EXPECT_EQ(SaveFile::LoadGame(campaign.Owners(), "savegame_002.dat"), "Unexpected end of stream");
    EXPECT_TRUE(Logged("savegame_002.dat"));
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Menus.TriggerMenu"), "profiles_menu_profile_broken");

    // One byte is written and the file is then grown to one byte over the limit, the smallest size
    // that must be refused, without the test writing that much data itself.
    PutUserFile("savegame_000.dat", {1});
    std::filesystem::resize_file(FileHandler::GetFullPath("savegame_000.dat", 1),
                                 SaveFile::kMaxFileBytes + 1);
    // The counter is for the whole process and includes reading the counter itself, so the
    // difference is never exactly zero. Half the limit leaves room for that and still shows that
    // the contents were not read.
    const uint64_t readBefore = BytesReadByThisProcess();
    EXPECT_EQ(SaveFile::LoadGame(campaign.Owners(), "savegame_000.dat"), "Save file too large");
    EXPECT_LT(BytesReadByThisProcess() - readBefore, SaveFile::kMaxFileBytes / 2) << "refused unread";
}

TEST_F(SaveFileTest, OnlyAnOlderMinorVersionIsUpgraded)
{
    const BuildVersion build = GetBuildVersion();
    struct Case
    {
        BuildVersion saved;
        bool upgraded;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, true},
        {{build.a, build.b, build.c, build.d}, false},
        {{build.a > 0 ? build.a - 1 : build.a + 1, build.b, build.c, build.d}, false},
        {{build.a, build.b + 1, 0, 0}, false},
        {{build.a + 1, build.b > 0 ? build.b - 1 : 0, build.c, build.d > 0 ? build.d - 1 : 0},
         build.b > 0 || build.d > 0},
    };
    for (const Case& c : cases) {
        Persistent persistent;
        persistent.PackedBuildVersion = c.saved.Pack();
        EXPECT_EQ(SaveFile::UpgradeSaveVersion(persistent), c.upgraded) << c.saved.ToString();
        // An upgrade stamps the record with the running build; a refusal leaves the saved version
        // as it was.
        EXPECT_EQ(persistent.PackedBuildVersion, c.upgraded ? build.Pack() : c.saved.Pack())
            << c.saved.ToString();
    }
}

TEST_F(SaveFileTest, AnUpgradeRecomputesTheInventoryFromTakenShopItems)
{
    // rusty_bar's third master loot entry gives two slots; its first is a hat; 99 is past the list.
    Persistent persistent;
    // The entries are indexes from zero, so 2 is the third item. The old limit of 3 is replaced
    // and not added to: 3 and the two slots would give 5, not 14. The index 99 must be passed over
    // without failing.
    persistent.Encounters["rusty_bar"].Taken = {0, 2, 99};
    persistent.Items.Inventory.SizeLimit = 3;
    SaveFile::RefreshAfterLoad(persistent);
    EXPECT_EQ(persistent.Items.Inventory.SizeLimit, 14u);
    // Already upgraded: nothing is recomputed.
    persistent.Items.Inventory.SizeLimit = 3;
    SaveFile::RefreshAfterLoad(persistent);
    EXPECT_EQ(persistent.Items.Inventory.SizeLimit, 3u);
}

} // namespace
} // namespace vek::test

namespace vek::test {
namespace {

// The fuzz program's stand-in records: a version, then a counted run of bytes.
struct OpaqueRecord : SaveRecord
{
    std::vector<uint8_t> bytes;

    // Must write exactly what Load reads, in the same order: the zero here is the version that
    // ReadVersion takes before the counted bytes.
    void Save(OutputArchive& out) const override
    {
        out.WriteVarint(0);
        out.WritePodVector(bytes);
    }
    void Load(InputArchive& in) override
    {
        in.ReadVersion(0);
        in.ReadPodVector(bytes);
    }
};

// A fuzz input whose pickup decks, once refilled, are written in another order than they were read.
TEST_F(SaveFileTest, AFileWithAnUnnamedPickupDeckLoadsAndSavesBack)
{
    std::ifstream in(std::string(VEK_SOURCE_DIR) + "/fuzz/seeds/save_file/decks_in_hash_order",
                     std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty vector, which the next check catches.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 5u);
    // Replaces whatever checksum the seed holds, so that the envelope opens and the records
    // themselves are read.
    StoreChecksum(bytes, 5);
    // The first round loads the seed, the second loads what the first one saved, so the order in
    // which the decks are written must be readable as well. Each round starts from fresh owners.
    for (int round = 0; round < 2; ++round) {
        auto persistent = std::make_shared<Persistent>();
        GameSession session(persistent);
        OpaqueRecord space;
        OpaqueRecord world;
        const SaveFileOwners owners{*persistent, session, space, world};
        uint32_t formatVersion = 0;
        ByteBuffer buffer(bytes.size());
        buffer.Append(bytes.data(), bytes.size());
        ASSERT_NO_THROW(SaveFile::Load(owners, *SaveFile::OpenEnvelope(std::move(buffer), formatVersion)));
        bytes = BytesOfSave(SaveFile::Build(owners));
    }
}

// The fuzz program's campaign: the real space game over the sample territory, the world as an opaque
// record.
struct FuzzCampaign
{
    // Runs after the members below are made, so the space game exists before the asset type is
    // registered and the territory is named. Both must be in place before a territory is entered
    // or a save is loaded. The static makes the registration happen once, however many campaigns a
    // test creates.
    FuzzCampaign()
    {
        static const bool registered = RegisterAssetType<SpaceMapAsset>("SpaceMap");
        (void)registered;
        persistent->Difficulty = "Regular";
        persistent->Territory = "outer_rim";
    }
    SaveFileOwners Owners() { return {*persistent, session, *space, world, nullptr, &assets}; }

    // The order of these members matters: the components point to the asset handler, the session
    // takes the persistent record, and the space game is built from components and session.
    // Destruction runs the other way, so the space game goes first. As the components hold the
    // address of a member, a campaign must stay where it was made.
    AssetHandler assets;
    SystemComponents components = [this] {
        SystemComponents made;
        made.assetHandler = &assets;
        return made;
    }();
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    GameSession session{persistent};
    std::unique_ptr<SpaceGame> space = std::make_unique<SpaceGame>(components, session);
    OpaqueRecord world;
};

// Gives an empty vector when the seed cannot be read; the caller then sees a difference and the
// envelope refuses to open.
std::vector<uint8_t> ReadSeed(const std::string& name)
{
    std::ifstream in(std::string(VEK_SOURCE_DIR) + "/fuzz/seeds/save_file/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The fuzz program's seed of a campaign quit as its mission began: the session holds the started request.
// It is written here through the owners the fuzz program loads it with, so a change to any of their
// records shows as a difference to the committed seed.
TEST_F(SaveFileTest, TheStartedTriggerSeedIsTheSaveOfACampaignQuitAsItsMissionBegan)
{
    std::vector<uint8_t> written;
    {
        FuzzCampaign campaign;
        campaign.space->EnterTerritory();
        campaign.session.pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "wreck_drift");
        campaign.session.pendingTrigger->transitionStarted = true;
        written = BytesOfSave(SaveFile::Build(campaign.Owners()));
    }
    const std::vector<uint8_t> seed = ReadSeed("started_trigger");
    // A difference does not end the test: the new bytes are left in the temporary folder, and the
    // committed seed is still loaded below to check that it can be read.
    if (seed != written) {
        const std::filesystem::path now = std::filesystem::temp_directory_path() / "started_trigger";
        std::ofstream(now, std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), std::streamsize(written.size()));
        ADD_FAILURE() << "the committed seed differs from the save written now, which is in " << now;
    }

    FuzzCampaign loaded;
    uint32_t formatVersion = 0;
    ByteBuffer buffer(seed.size());
    buffer.Append(seed.data(), seed.size());
    ASSERT_NO_THROW(
        SaveFile::Load(loaded.Owners(), *SaveFile::OpenEnvelope(std::move(buffer), formatVersion)));
    EncounterTrigger started("scout_wreck", "wreck_drift");
    started.transitionStarted = true;
    // Has to be fatal, since the next line dereferences the request.
    ASSERT_NE(loaded.session.pendingTrigger, nullptr) << "the map's load keeps the request";
    EXPECT_EQ(*loaded.session.pendingTrigger, started);
}

} // namespace
} // namespace vek::test
