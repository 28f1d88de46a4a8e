/*
 * Checks how the campaign record and its header are written to and read from an archive, and what
 * a fresh record holds. HeaderBytes and BodyBytes write streams field by field, so that older
 * layouts, refused versions and cut-off data can be fed to the loader. LoadError runs a load and
 * gives back its message, or "(no error)". A full record starts with its header, so the body tests
 * need a valid difficulty before the loader gets as far as the body.
 */
#include "game/session/campaign/Persistent.h"

#include "../../../support/ArchiveBytes.h"
#include "../../definitions/SampleBundle.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

// The sample bundle's definitions, loaded once for the whole program.
class PersistentTest : public ::testing::Test
{
protected:
    // Must run before any record is built, since a new Persistent already holds states for the
    // defined personas and quests.
    static void SetUpTestSuite()
    {
        test::LoadSampleDefinitions();
    }

    // Gives a record's saved form as bytes, so two records can be compared through what they
    // write.
    static test::Bytes Saved(const Persistent& record)
    {
        return test::WrittenBytes([&](OutputArchive& out) { record.Save(out); });
    }
};

// GetState returns the two words through reference parameters; the pair lets a test compare both
// at once.
std::pair<uint32_t, uint32_t> StateWords(const Random& random)
{
    std::pair<uint32_t, uint32_t> words;
    random.GetState(words.first, words.second);
    return words;
}

// LoadError for the header alone.
struct HeaderOnly
{
    // A reference, so the loaded values land in the caller's header and can be checked after the
    // load.
    PersistentHeader& header;
    void Load(InputArchive& in) { header.LoadHeader(in); }
};

std::string HeaderLoadError(const test::Bytes& bytes, PersistentHeader& header)
{
    HeaderOnly record{header};
    return test::LoadError(bytes, record);
}

// A header record by hand in the layout of `version`.
struct HeaderBytes
{
    // 3 is the newest header layout; the tests lower it for old saves or raise it to 4 to be
    // refused.
    uint32_t version = 3;
    std::string difficulty = "Regular";
    bool truncateAfterFlags = false;

    test::Bytes Write() const
    {
        // The order of writes is the stream's layout, so nothing may be moved. The values 1 to 5
        // and the two flags differ among themselves, so a loader that swaps neighbouring fields is
        // caught by the checks on the loaded header.
        return test::WrittenBytes([&](OutputArchive& out) {
            out.WriteVarint(version);
            out.WriteRaw(100.5);
            out.WriteRaw(20.25);
            out.WriteString(difficulty);
            for (const uint32_t value : {1u, 2u})
                out.WriteRaw(value);
            for (const int32_t value : {3, 4, 5})
                out.WriteRaw(value);
            out.WriteBool(false);
            out.WriteBool(true);
            // Leaves the lambda with only the fields so far written. A version above 0 promises
            // more, so the loader runs out of data after the flags.
            if (truncateAfterFlags)
                return;
            // Versions build on each other: 1 adds the build number, 2 the content packs, 3 the
            // announced bundles. Version 2 therefore writes the first two.
            if (version >= 1)
                out.WriteRaw(int32_t(1020304));
            if (version >= 2)
                out.WriteStringSet(std::set<std::string>{"dlc_one"});
            if (version >= 3)
                out.WriteStringSet(std::set<std::string>{"base_game"});
        });
    }
};

// A body by hand: the record's own parts, with the version's layout and sub-record versions as given.
struct BodyBytes
{
    // 2 is the newest body layout, and 0 is the newest version of each sub-record that carries its
    // own number here.
    uint32_t version = 2;
    uint32_t encountersVersion = 0;
    uint32_t moneyVersion = 0;
    uint32_t tipsVersion = 0;
    uint32_t popupsVersion = 0;
    int32_t money = 500;
    int32_t spaceMapNode = 3;
    uint8_t legacyRandom[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08};

    // Takes the header, persona and quest states, items and decks from `parts`, and writes
    // everything else by hand. `parts` needs a known difficulty, or the load fails in the header.
    test::Bytes Write(const Persistent& parts) const
    {
        return test::WrittenBytes([&](OutputArchive& out) {
            parts.SaveHeader(out);
            out.WriteVarint(version);
            parts.PersonaStates.Save(out);
            parts.Quests.Save(out);
            // A version followed by a count of 0: no encounters, so no entries follow.
            out.WriteVarint(encountersVersion);
            out.WriteVarint(0);
            out.WriteVarint(moneyVersion);
            out.WriteRaw(money);
            out.WriteVarint(0);
            parts.Items.Save(out);
            // Tips and popups share one layout, a version and then a count, here 0.
            for (const uint32_t setVersion : {tipsVersion, popupsVersion}) {
                out.WriteVarint(setVersion);
                out.WriteVarint(0);
            }
            parts.PickupDecks.Save(out);
            parts.LootDecks.Save(out);
            out.WriteString("rim");
            out.WriteRaw(spaceMapNode);
            out.WriteVarint(0);
            out.WriteVarint(0);
            // The count of received gifts, which a version 0 body does not have.
            if (version >= 1)
                out.WriteVarint(0);
            out.WriteVarint(0);
            out.WriteString("");
            // From version 2 the generator is two plain words. Older bodies hold 16 raw bytes in
            // the same place, so the loader must choose by version to stay aligned with what
            // follows.
            if (version >= 2) {
                out.WriteRaw(uint32_t(7));
                out.WriteRaw(uint32_t(9));
            } else {
                out.Buffer().Append(legacyRandom, sizeof legacyRandom);
            }
            out.WriteBool(false);
        });
    }
};

TEST_F(PersistentTest, AFreshRecordStartsANewCampaign)
{
    const Persistent record;
    EXPECT_EQ(record.LowestDifficultyIndex, 0x7fffffffu);
    EXPECT_EQ(record.SpaceMapNode, -1);
    EXPECT_TRUE(record.NewCampaignPending);
    EXPECT_FALSE(record.NewGamePlus);
    EXPECT_EQ(StateWords(record.CampaignRandom), (std::pair<uint32_t, uint32_t>{521288629u, 362436069u}));
    // States exist from construction on, which is why other tests use what Find returns for these
    // names without checking it.
    EXPECT_NE(record.PersonaStates.Find("ava"), nullptr);
    EXPECT_NE(record.Quests.Find("gold_rush"), nullptr);
    EXPECT_EQ(record.Money, 0);
}

TEST_F(PersistentTest, HeadersOfEveryVersionReadIntoAFreshHeader)
{
    struct Case
    {
        uint32_t version;
        int32_t packed;
        size_t contentPacks;
        size_t announced;
    };
    // Reading version 2 should fill the build number and one content pack but leave the announced
    // bundles empty, hence 1 and 0.
    const Case cases[] = {{0, 0, 0, 0}, {1, 1020304, 0, 0}, {2, 1020304, 1, 0}, {3, 1020304, 1, 1}};
    for (const Case& c : cases) {
        HeaderBytes bytes;
        bytes.version = c.version;
        // A new header for each version, so a field the layout lacks shows its default and not a
        // value from the round before.
        PersistentHeader header;
        EXPECT_EQ(HeaderLoadError(bytes.Write(), header), "(no error)") << c.version;
        EXPECT_EQ(header.PackedBuildVersion, c.packed) << c.version;
        EXPECT_EQ(header.ContentPacks.size(), c.contentPacks) << c.version;
        EXPECT_EQ(header.AnnouncedBundles.size(), c.announced) << c.version;
        // Exact comparison is fine here, because 100.5 and 20.25 have exact binary forms and are
        // written raw.
        EXPECT_EQ(header.TotalPlayTime, 100.5);
        EXPECT_EQ(header.CampaignPlayTime, 20.25);
        EXPECT_EQ(header.Difficulty, "Regular");
        EXPECT_EQ(header.TerritoryIndex, 1u);
        EXPECT_EQ(header.LowestDifficultyIndex, 2u);
        EXPECT_EQ(header.MissionsFailed, 3);
        EXPECT_EQ(header.Reputation, 4);
        EXPECT_EQ(header.RoundsPlayed, 5);
        EXPECT_FALSE(header.NewCampaignPending);
        EXPECT_TRUE(header.NewGamePlus);
    }
    // A field the version lacks keeps what the header held, and the sets are emptied before they are read.
    PersistentHeader header;
    header.PackedBuildVersion = 77;
    header.ContentPacks = {"old_pack", "dlc_one"};
    HeaderBytes two;
    two.version = 2;
    EXPECT_EQ(HeaderLoadError(two.Write(), header), "(no error)");
    EXPECT_EQ(header.PackedBuildVersion, 1020304);
    EXPECT_EQ(header.ContentPacks, std::set<std::string>{"dlc_one"});
    // Version 0 has no build number, so the 77 put back here must survive the load.
    HeaderBytes zero;
    zero.version = 0;
    header.PackedBuildVersion = 77;
    EXPECT_EQ(HeaderLoadError(zero.Write(), header), "(no error)");
    EXPECT_EQ(header.PackedBuildVersion, 77);
}

TEST_F(PersistentTest, TheDifficultyIsCheckedAfterTheLastHeaderField)
{
    struct Case
    {
        const char* difficulty;
        bool truncated;
        const char* message;
    };
    // The truncated row fixes the order: with a bad difficulty and missing data, the missing data
    // must be reported, so the name is checked only after the rest has been read.
    const Case cases[] = {
        {"Nightmare", false, "Invalid difficulty"},       {"", false, "Invalid difficulty"},
        {"base_difficulty", false, "Invalid difficulty"}, // abstract
        {"Nightmare", true, "Unexpected end of stream"},  {"Veteran", false, "(no error)"},
    };
    for (const Case& c : cases) {
        HeaderBytes bytes;
        bytes.difficulty = c.difficulty;
        bytes.truncateAfterFlags = c.truncated;
        PersistentHeader header;
        // A known value beforehand shows that a failed load does not overwrite the difficulty.
        header.Difficulty = "Casual";
        EXPECT_EQ(HeaderLoadError(bytes.Write(), header), c.message) << c.difficulty;
        if (std::string(c.message) != "(no error)") {
            EXPECT_EQ(header.Difficulty, "Casual") << c.difficulty;
        }
    }
}

TEST_F(PersistentTest, VersionsBeyondTheNewestAreRefused)
{
    Persistent parts;
    // Without a known difficulty, the body cases would fail in the header and never reach the
    // version under test.
    parts.Difficulty = "Regular";
    HeaderBytes header;
    header.version = 4;
    // Builds a valid body, lets the caller change one field and writes it, so each refusal can
    // only come from that change.
    const auto body = [&](auto change) {
        BodyBytes bytes;
        change(bytes);
        return bytes.Write(parts);
    };
    // Every refused case is one above the newest version of its part. The header needs no body,
    // since its version is read first. The unchanged body at the end proves that the base bytes
    // load.
    const std::pair<test::Bytes, const char*> cases[] = {
        {header.Write(), "Invalid version"},
        {body([](BodyBytes& b) { b.version = 3; }), "Invalid version"},
        {body([](BodyBytes& b) { b.encountersVersion = 1; }), "Invalid version"},
        {body([](BodyBytes& b) { b.moneyVersion = 1; }), "Invalid version"},
        {body([](BodyBytes& b) { b.tipsVersion = 1; }), "Invalid version"},
        {body([](BodyBytes& b) { b.popupsVersion = 1; }), "Invalid version"},
        {body([](BodyBytes&) {}), "(no error)"},
    };
    for (const auto& [bytes, message] : cases) {
        Persistent record;
        EXPECT_EQ(test::LoadError(bytes, record), message);
    }
}

TEST_F(PersistentTest, AnOldBodyTakesTheGeneratorFromItsLegacyBytes)
{
    Persistent parts;
    parts.Difficulty = "Regular";
    for (const uint32_t version : {0u, 1u}) {
        BodyBytes bytes;
        bytes.version = version;
        Persistent record;
        // Version 0 has no gifts to read, so this entry stays. Version 1 reads an empty list,
        // which replaces it.
        record.ReceivedGifts = {"kept"};
        ASSERT_EQ(test::LoadError(bytes.Write(parts), record), "(no error)") << version;
        // Gifts came with version 1.
        EXPECT_EQ(record.ReceivedGifts.size(), version == 0 ? 1u : 0u);
        // These are the last eight legacy bytes read as two little-endian words: 0x11, 0x22, 0x33,
        // 0x44 become 0x44332211. The first eight do not affect the result.
        Random expected(0x44332211u, 0x08776655u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(record.CampaignRandom.NextUInt32(), expected.NextUInt32()) << version << ' ' << i;
    }
}

TEST_F(PersistentTest, MoneyIsReadWithinItsRange)
{
    Persistent parts;
    parts.Difficulty = "Regular";
    // Out-of-range money does not fail the load but is moved to the nearest limit: 1000000 becomes
    // 999999 and -4 becomes 0.
    const std::pair<int32_t, int32_t> cases[] = {{500, 500}, {999999, 999999}, {1000000, 999999}, {-4, 0}};
    for (const auto& [saved, read] : cases) {
        BodyBytes bytes;
        bytes.money = saved;
        Persistent record;
        ASSERT_EQ(test::LoadError(bytes.Write(parts), record), "(no error)");
        EXPECT_EQ(record.Money, read) << saved;
    }
}

TEST_F(PersistentTest, RoundTripKeepsEveryMember)
{
    Persistent record;
    record.TotalPlayTime = 3725.5;
    record.CampaignPlayTime = 60.0;
    record.Difficulty = "Veteran";
    record.TerritoryIndex = 2;
    record.LowestDifficultyIndex = 1;
    record.MissionsFailed = 3;
    record.RoundsPlayed = 44;
    record.NewCampaignPending = false;
    record.NewGamePlus = true;
    record.PackedBuildVersion = 1020304;
    record.ContentPacks = {"dlc_one"};
    record.AnnouncedBundles = {"base_game", "salvage"};
    record.PersonaStates.Find("ava")->SetExperience("veteran", 120);
    // Also completes the quests this one depends on; first_steps is checked after the load.
    record.Quests.CompleteWithPrerequisites("salvage_run");
    // Raises the record's total along with the encounter, which is why the loaded reputation is
    // expected to be 4.
    Counter::SetAndAccumulate(record.Encounters["pirate_raid"], 4, record);
    record.Encounters["pirate_raid"].Taken = {2, 0};
    record.Encounters["pirate_raid"].MaxReputation = 6;
    record.Encounters["rusty_bar"].Visited = true;
    record.Encounters["rusty_bar"].Completed = true;
    // Repeated and unsorted on purpose: the list must come back with its order and duplicates.
    record.QuestLoot = {"zeta", "alpha", "zeta"};
    record.Money = 1234;
    record.Items.AddName(record.Items.Crew, "ava");
    record.ShownTips = {"tip_cover"};
    record.ShownTutorialPopups = {"popup_move"};
    record.CampaignRandom.SetState(11, 12);
    record.PlayedCutscenes = {"intro"};
    record.PlayedConversations = {"pirate_hail"};
    record.ReceivedGifts = {"welcome"};
    record.PendingConversation = "post_ngp";
    record.Territory = "rim";
    // The ship's node is a node id, and ids may be negative.
    record.SpaceMapNode = -3;
    // Unsorted ids and a territory without any nodes, so sorting the ids would be noticed.
    record.UnlockedNodes = {{"rim", {9, 3, 7}}, {"core", {}}};
    record.TutorialSkipped = true;

    const test::Bytes saved = Saved(record);
    Persistent loaded;
    ASSERT_EQ(test::LoadError(saved, loaded), "(no error)");
    // Equal bytes cover members not compared below. A member missing from both Save and Load would
    // still match, though, so a new one also needs a value above and a direct check.
    EXPECT_EQ(Saved(loaded), saved);
    EXPECT_EQ(loaded.QuestLoot, (std::vector<std::string>{"zeta", "alpha", "zeta"}));
    EXPECT_EQ(loaded.UnlockedNodes.at("rim"), (std::vector<uint32_t>{9, 3, 7}));
    EXPECT_EQ(loaded.Reputation, 4);
    const EncounterProgress& raid = loaded.Encounters.at("pirate_raid");
    EXPECT_EQ(raid.Reputation, 4);
    EXPECT_EQ(raid.MaxReputation, 6);
    EXPECT_EQ(raid.Taken, (std::set<uint32_t>{0, 2}));
    EXPECT_TRUE(loaded.Encounters.at("rusty_bar").Completed);
    EXPECT_EQ(loaded.PersonaStates.Find("ava")->GetLevel("veteran"),
              record.PersonaStates.Find("ava")->GetLevel("veteran"));
    EXPECT_TRUE(loaded.Quests.IsCompleted("first_steps"));
    EXPECT_EQ(loaded.TotalPlayTime, 3725.5);
    EXPECT_EQ(loaded.PendingConversation, "post_ngp");
    EXPECT_EQ(loaded.SpaceMapNode, -3);
    EXPECT_TRUE(loaded.TutorialSkipped);
    EXPECT_EQ(StateWords(loaded.CampaignRandom), (std::pair<uint32_t, uint32_t>{11u, 12u}));
}

TEST_F(PersistentTest, ReputationTotalFollowsEachEncounter)
{
    Persistent record;
    EncounterProgress& raid = record.Encounters["pirate_raid"];
    EncounterProgress& bar = record.Encounters["rusty_bar"];
    // The total moves by the difference between an encounter's new and old value: 5 + 2 = 7,
    // setting 5 again adds nothing, and going from 5 to 1 gives 7 - 4 = 3.
    Counter::SetAndAccumulate(raid, 5, record);
    Counter::SetAndAccumulate(bar, 2, record);
    EXPECT_EQ(record.Reputation, 7);
    Counter::SetAndAccumulate(raid, 5, record);
    EXPECT_EQ(record.Reputation, 7);
    Counter::SetAndAccumulate(raid, 1, record);
    EXPECT_EQ(record.Reputation, 3);
    EXPECT_EQ(raid.Reputation, 1);
}

} // namespace
} // namespace vek
