/*
 * Loads the sample bundle into the registered definition tables and checks what comes out: row
 * counts, single records, the loot lookup with its decks, the objectives and the ranking totals.
 * Each test creates its SampleBundle first, because that points the file handler at the sample
 * files, then loads the stages it needs and only then reads the tables. The expected numbers and
 * names mirror the content files, so an edit to the sample content can call for a change here.
 */
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/BarkDefinition.h"
#include "game/definitions/actors/BodyPartDefinition.h"
#include "game/definitions/actors/DamageTypeDefinition.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/FactionDefinition.h"
#include "game/definitions/actors/GroupDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/campaign/GiftDefinition.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/campaign/OutsetDefinition.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/campaign/RankingDefinition.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/definitions/items/BundleDefinition.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/LootDeckSet.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/definitions/items/RareHatDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/MaterialDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"
#include "game/definitions/presentation/BannerDefinition.h"
#include "game/definitions/presentation/ConversationDefinition.h"
#include "game/definitions/presentation/ModalDefinition.h"
#include "game/space/SpaceActorDefinition.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/TerritoryDefinition.h"

#include "../../support/LogCapture.h"
#include "SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// The registered tables of the front-end and in-game stages load the whole sample bundle, overlays
// included, and both stages pass their checks (required rows, encounter hulls).
TEST(SampleStage, FrontEndAndInGameStagesLoadEverySampleFile)
{
    // Stays in scope for the whole test, since it also owns the temporary folder for user data.
    test::SampleBundle bundle;
    // An assertion rather than an expectation: if a stage throws, the lookups further down have
    // nothing to rely on.
    ASSERT_NO_THROW(LoadFrontEndDefinitions());
    ASSERT_NO_THROW(LoadInGameDefinitions());
    const struct
    {
        // A reference to the common base, so that tables of different record types fit in one
        // array.
        const DefinitionTableBase& table;
        // Only a label for the failure message; nothing is loaded by this name.
        const char* file;
        // The count the table must have after both stages, so adding or removing a sample row
        // means changing the number here.
        size_t rows;
    } cases[] = {
        {BundleDefinition::GetTable(), "bundle", 3},
        {Constants::GetTable(), "constants", 2},
        {DifficultyDefinition::GetTable(), "difficulties", 3},
        {ExperienceDefinition::GetTable(), "experience", 5},
        {FactionDefinition::GetTable(), "factions", 3},
        {HatDefinition::GetTable(), "hats", 3},
        {DamageTypeDefinition::GetTable(), "damagetypes", 3},
        {ConversationDefinition::GetTable(), "conversations", 7},
        {EncounterDefinition::GetTable(), "encounters", 5},
        {ActionDefinition::GetTable(), "actions", 23},
        {AIDefinition::GetTable(), "ai", 4},
        {AnimationDefinition::GetTable(), "animations", 4},
        {AnimationMarkerDefinition::GetTable(), "frame_markers", 2},
        {BannerDefinition::GetTable(), "banners", 6},
        {BarkDefinition::GetTable(), "barks", 6},
        {BodyPartDefinition::GetTable(), "bodyparts", 3},
        {GameObjectDefinition::GetTable(), "gameobjects", 15},
        {ActorDefinition::GetTable(), "actors", 10},
        {MaterialDefinition::GetTable(), "materials", 2},
        {MissionObjectiveDefinition::GetTable(), "mission_objectives", 5},
        {LootDefinition::GetTable(), "loot", 3},
        {GiftDefinition::GetTable(), "gifts", 2},
        {GroupDefinition::GetTable(), "groups", 3},
        {WeaponDefinition::GetTable(), "weapons", 5},
        {UtilityDefinition::GetTable(), "utilities", 4},
        {TreasureDefinition::GetTable(), "treasure", 3},
        {RareHatDefinition::GetTable(), "rare_hats", 1},
        {OutsetDefinition::GetTable(), "outsets", 4},
        {ModalDefinition::GetTable(), "modals", 2},
        {QuestDefinition::GetTable(), "quests", 4},
        {SpaceLocationDefinition::GetTable(), "space_locations", 2},
        {RoomTemplate::GetTable(), "rooms", 11},
        {TerritoryDefinition::GetTable(), "territories", 2},
        {SpaceActorDefinition::GetTable(), "space_actors", 1},
        {SpaceCharacterDefinition::GetTable(), "space_characters", 5},
    };
    // A wrong count does not end the loop, so one run shows each table that is off, with its
    // label.
    for (const auto& c : cases)
        EXPECT_EQ(c.table.GetCount(), c.rows) << c.file;
    EXPECT_EQ(Constants::GetDefault().playerFaction, const_string_ref("crew"));
    // Asserted first, because at() in the next line throws when the machine is missing.
    ASSERT_TRUE(GetAnimationMachines().contains("robot"));
    // Index 2 is the third child, so the order of the children in the sample file matters here.
    EXPECT_EQ(GetAnimationMachines().at("robot")->children.at(2)->initialState, "stand");
    EXPECT_EQ(AIDefinition::GetTable().Find("aggressive")->abilities.at(0).action, "grenade");
}

// A sample object and actor as their templates and rows make them.
TEST(SampleStage, SampleGameObjectAndActorFollowTheirTemplates)
{
    test::SampleBundle bundle;
    // Loads this one stage directly, without the front-end stage before it.
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(3));
    const auto crate = GameObjectDefinition::GetTable().Find("cargo_crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->specialType, kSpecialTypeLoot);
    // The cast gives both sides the same unsigned type, as the field is compared with an
    // enumerator.
    EXPECT_EQ(crate->collisionType, uint32_t(kObjectKindCover));
    // The whole list is compared, so the order of the three values counts as well as the values.
    EXPECT_EQ(crate->hitPointsList, (std::vector<int32_t>{3, 4, 5}));
    // Guards the index in the next line; a shorter list would be read past its end.
    ASSERT_EQ(crate->hitpointTriggers.size(), 2u);
    EXPECT_FLOAT_EQ(crate->hitpointTriggers[0].health, 0.5f);
    // Exact comparison works here because 1.5 has an exact binary form.
    EXPECT_EQ(crate->visuals.Scale, fpVector2(1.5f, 1.5f));
    ASSERT_EQ(crate->attachments.size(), 1u);

    // The crew's gunner stands for the actors: plain fields, then the maps of barks and damage
    // records. A missing key makes at() throw, which fails the test instead of adding an empty
    // entry.
    const auto gunner = ActorDefinition::GetTable().Find("crew_gunner");
    ASSERT_NE(gunner, nullptr);
    EXPECT_EQ(gunner->hat, const_string_ref("Crew_bowler"));
    EXPECT_EQ(gunner->hitPoints, 6);
    EXPECT_EQ(gunner->actions.size(), 7u);
    EXPECT_EQ(gunner->barks.at(const_string_ref("hurt")).size(), 1u);
    EXPECT_EQ(gunner->damageRecords.at(const_string_ref("Default")).amount, 2);
    EXPECT_EQ(ActorDefinition::GetTable().Find("pirate_grunt")->hat, const_string_ref("bandana"));
    EXPECT_EQ(MaterialDefinition::GetTable().Find("glass")->GetHitEffect("melee"), const_string_ref("dent"));
}

// The loot lookup over every sample item, and a crate's draws through the campaign's decks.
TEST(SampleStage, SampleLootIsIndexedAndDrawn)
{
    test::SampleBundle bundle;
    // Both stages are loaded before the lookup is built, because it can index only the items the
    // tables already hold.
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(kFrontEndDefinitionStage));
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(3));
    LootTableLookup lookup;
    ASSERT_NO_THROW(lookup.Build());
    // An entry of the lookup points to the definition of its own kind, so a treasure is recognised
    // by its treasure pointer and a hat by its hat pointer.
    EXPECT_NE(lookup.Find("gold_bar")->treasure, nullptr);
    EXPECT_NE(lookup.Find("party_hat")->hat, nullptr);
    const LootDefinition& crate = *LootDefinition::GetTable().Find("crate_loot");
    // One outer entry is required before its first element is read; that element names the deck
    // drawn from below.
    ASSERT_EQ(crate.lootContent.size(), 1u);
    EXPECT_EQ(crate.lootContent[0][0].name, "guns");

    // Fixed seeds make the draws repeat from run to run.
    Random random(5, 9);
    LootDeckSet decks(random, lookup);
    // The decks are filled before the first draw.
    decks.Fill();
    std::set<std::string> guns;
    // Both draws go into a set, which drops duplicates. Two pistols leave the single name pistol,
    // while one other gun among them would make the set differ.
    for (int i = 0; i < 2; ++i)
        guns.emplace(decks.Draw("guns", {}, 1, nullptr)->GetName().view());
    EXPECT_EQ(guns, std::set<std::string>{"pistol"});
    // The names in braces are items to leave out of the report.
    const std::string report =
        lookup.ComposeDropChanceReport(LootDefinition::GetTable(), {"bowler", "golden_bowler"});
    EXPECT_NE(report.find("crate_loot"), std::string::npos);
    // With an empty list nothing is left out, so the two texts must differ; if they were equal,
    // the names would have had no effect.
    EXPECT_NE(report, lookup.ComposeDropChanceReport(LootDefinition::GetTable(), {})); // the hat box's bowler
    // The logged report leaves out the items of the encounters' master loot.
    test::LogCapture log(LogChannel::kDefinitions);
    // The capture above has to exist before this call, or the report would be written without
    // being recorded.
    lookup.LogLootTables();
    // The log must hold exactly one entry, equal to the report composed above. This ties the two
    // hats left out there to the ones the logging leaves out by itself.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{report});

    // The remaining checks read one objective and one group from the tables loaded at the top of
    // the test.
    const auto objective = MissionObjectiveDefinition::GetTable().Find("clear_the_deck");
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->missionItem.icon, "icon_mission");
    EXPECT_EQ(objective->onProgressEvents.at(0).count, 1);
    EXPECT_EQ(GroupDefinition::GetTable().Find("mixed_squad")->entries.size(), 3u);
}

} // namespace
} // namespace vek

namespace vek {
namespace {

// The ranking table loads a stage earlier than the campaign it totals.
// Level scripts run no nodes, so an objective that waits for one could never be completed.
TEST(SampleStage, NoSampleObjectiveWaitsForALevelScript)
{
    test::SampleBundle bundle;
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(kFrontEndDefinitionStage));
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(3));
    const auto& objectives = MissionObjectiveDefinition::GetTable();
    // Without this an empty table would pass, as the loop below would check nothing.
    ASSERT_GT(objectives.GetCount(), 0u);
    // Goes through the records by position, so a new sample objective is covered without a change
    // here. The name is added to the message only on failure and tells which objective is at
    // fault.
    for (size_t i = 0; i < objectives.GetCount(); ++i)
        EXPECT_NE(objectives.GetAt(i)->type, kObjectiveScript) << objectives.GetAt(i)->GetName().str();
}

TEST(SampleStage, RankingsLoadWithTheFrontEndStage)
{
    test::SampleBundle bundle;
    // Only this stage is loaded, which shows that the totals need nothing from the in-game
    // definitions.
    ASSERT_NO_THROW(DefinitionTableBase::LoadTables(2));
    // Total takes no arguments, so it has to be called after the load that fills the table.
    const RankingDefinition total = RankingDefinition::Total();
    // One gold and one silver figure stand for the whole record; both follow from the sample
    // ranking rows.
    EXPECT_EQ(total.ReputationGold, 8);
    EXPECT_EQ(total.RoundsSilver, 23);
}

} // namespace
} // namespace vek
