/*
 * Checks how quests, rankings and space locations are read from XML rows, and how the words used
 * in such rows turn into enum values. In most cases a row is laid over a template, and what it
 * leaves out must come from there; the label corner of a location is the exception and falls back
 * to its default. Rankings can also be summed over a whole table, where abstract rows do not
 * count. The word parsers have no error result, so an unknown word ends up as the default value.
 */
#include "game/definitions/campaign/CampaignWords.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/campaign/RankingDefinition.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// The second quest repeats only AutoStart from its template and adds fields of its own, so each
// remaining value it holds must have been copied from the first.
TEST(QuestDefinition, RowsOverATemplateChangeOnlyWhatTheyState)
{
    const test::RowTable<QuestDefinition> table("QuestDefinitions", "Quest", R"(
<Quest><Name>first</Name><Encounter>wreck</Encounter><Territory>rim</Territory><Objective>find</Objective>
  <MapConversation>hello</MapConversation><Pointer>objective</Pointer><TutorialIndicator>map</TutorialIndicator>
  <SpaceTutorialIndicator>space</SpaceTutorialIndicator><AutoStart>true</AutoStart><BlocksSpaceMap>1</BlocksSpaceMap></Quest>
<Quest><Name>second</Name><Template>first</Template><UnlockedBy>first</UnlockedBy><AutoStart>false</AutoStart>
  <HighlightMapConsole>true</HighlightMapConsole><ActiveLocked>true</ActiveLocked></Quest>
<Quest><Name>empty</Name></Quest>
)");
    const QuestDefinition& second = table["second"];
    EXPECT_EQ(second.UnlockedBy, "first");
    EXPECT_EQ(second.Encounter, "wreck");
    EXPECT_EQ(second.Territory, "rim");
    EXPECT_EQ(second.Objective, "find");
    EXPECT_EQ(second.MapConversation, "hello");
    EXPECT_EQ(second.Pointer, "objective");
    EXPECT_EQ(second.TutorialIndicator, "map");
    EXPECT_EQ(second.SpaceTutorialIndicator, "space");
    // A stated false has to win over the template's true, so the reader must tell an absent
    // element from one that says false.
    EXPECT_FALSE(second.AutoStart);
    // The template writes this flag as 1 and not as true; both spellings are read as true.
    EXPECT_TRUE(second.BlocksSpaceMap);
    EXPECT_TRUE(second.HighlightMapConsole);
    EXPECT_TRUE(second.ActiveLocked);
    const QuestDefinition& empty = table["empty"];
    EXPECT_TRUE(empty.UnlockedBy.empty());
    EXPECT_FALSE(empty.AutoStart || empty.BlocksSpaceMap || empty.HighlightMapConsole || empty.ActiveLocked);
}

TEST(RankingDefinition, AttributesAbsentKeepTheTemplatesValues)
{
    const test::RowTable<RankingDefinition> table("RankingDefinitions", "Ranking", R"(
<Ranking><Name>base</Name><Reputation Gold="10" Silver="5"/><Rounds Gold="3"/></Ranking>
<Ranking><Name>hard</Name><Template>base</Template><Reputation Gold="12"/><Deaths Silver="2"/></Ranking>
)");
    const RankingDefinition& hard = table["hard"];
    // Merging works per attribute, not per element: Reputation gives only Gold, so 12 replaces 10
    // and Silver keeps the template's 5.
    EXPECT_EQ(hard.ReputationGold, 12);
    EXPECT_EQ(hard.ReputationSilver, 5);
    EXPECT_EQ(hard.RoundsGold, 3);
    // Neither row states this attribute, so it stays at 0.
    EXPECT_EQ(hard.RoundsSilver, 0);
    EXPECT_EQ(hard.DeathsGold, 0);
    EXPECT_EQ(hard.DeathsSilver, 2);
}

TEST(RankingDefinition, TotalSumsTheConcreteRows)
{
    // The expected lists below depend on this order: gold before silver, for reputation, rounds
    // and deaths in turn.
    const auto fields = [](const RankingDefinition& r) {
        return std::vector<int32_t>{r.ReputationGold, r.ReputationSilver, r.RoundsGold,
                                    r.RoundsSilver,   r.DeathsGold,       r.DeathsSilver};
    };
    const test::RowTable<RankingDefinition> none("RankingDefinitions", "Ranking", "");
    // A table without rows gives six zeros and is no error.
    EXPECT_EQ(fields(RankingDefinition::Total(none.Table())), std::vector<int32_t>(6, 0));

    // The abstract row carries 1000 so that counting it by mistake would show at once, as 1030
    // gold instead of 30.
    const test::RowTable<RankingDefinition> two("RankingDefinitions", "Ranking", R"(
<Ranking Abstract="true"><Name>hidden</Name><Reputation Gold="1000"/></Ranking>
<Ranking><Name>a</Name><Reputation Gold="10" Silver="5"/><Rounds Gold="3" Silver="2"/><Deaths Gold="1" Silver="0"/></Ranking>
<Ranking><Name>b</Name><Reputation Gold="20" Silver="10"/><Rounds Gold="4" Silver="3"/><Deaths Gold="0" Silver="0"/></Ranking>
)");
    const RankingDefinition total = RankingDefinition::Total(two.Table());
    // Each field is summed on its own: 10 + 20 = 30, 5 + 10 = 15, 3 + 4 = 7, 2 + 3 = 5, 1 + 0 = 1
    // and 0 + 0 = 0.
    EXPECT_EQ(fields(total), (std::vector<int32_t>{30, 15, 7, 5, 1, 0}));
    // The sum stands for no single row, so it carries no name.
    EXPECT_TRUE(total.GetName().empty());
}

TEST(SpaceLocationDefinition, TheLabelCornerIsNeverInherited)
{
    const test::RowTable<SpaceLocationDefinition> table("SpaceLocationDefinitions", "Location", R"(
<Location><Name>dock</Name><SpaceCharacter>Space/dock</SpaceCharacter><Bundle>core</Bundle>
  <LockedLocalizedNameId>locked</LockedLocalizedNameId><LockedLocalizedDescId>locked_desc</LockedLocalizedDescId>
  <LocalizedNameId>dock_name</LocalizedNameId><LocalizedDescId>dock_desc</LocalizedDescId>
  <UnlockConversation>open_dock</UnlockConversation><SpaceMapUIOffset>TopLeft</SpaceMapUIOffset></Location>
<Location><Name>dock2</Name><Template>dock</Template><LocalizedNameId>dock2_name</LocalizedNameId></Location>
)");
    EXPECT_EQ(table["dock"].SpaceMapUIOffset, ScreenCorner::TopLeft);
    const SpaceLocationDefinition& copy = table["dock2"];
    // The template says TopLeft, yet the copy is back at BottomRight. A location that needs
    // another corner has to state it in its own row, whatever its template says.
    EXPECT_EQ(copy.SpaceMapUIOffset, ScreenCorner::BottomRight);
    EXPECT_EQ(copy.SpaceCharacter, "Space/dock");
    EXPECT_EQ(copy.Bundle, "core");
    EXPECT_EQ(copy.LockedLocalizedNameId, "locked");
    EXPECT_EQ(copy.LockedLocalizedDescId, "locked_desc");
    EXPECT_EQ(copy.LocalizedNameId, "dock2_name");
    EXPECT_EQ(copy.LocalizedDescId, "dock_desc");
    EXPECT_EQ(copy.UnlockConversation, "open_dock");
}

TEST(CampaignWords, CornersAndEncounterKindsCompareExactly)
{
    // An empty word, an unknown one and one in the wrong case give BottomRight, so "topleft" does
    // not end up in the top left corner.
    const std::pair<const char*, ScreenCorner> corners[] = {
        {"", ScreenCorner::BottomRight},          {"BottomRight", ScreenCorner::BottomRight},
        {"BottomLeft", ScreenCorner::BottomLeft}, {"TopRight", ScreenCorner::TopRight},
        {"TopLeft", ScreenCorner::TopLeft},       {"topleft", ScreenCorner::BottomRight},
    };
    for (const auto& [word, corner] : corners)
        EXPECT_EQ(ParseScreenCorner(word), corner) << '"' << word << '"';
    // Here the fallback is None. "Bar" misses because of its capital and "shop" because it is no
    // known kind.
    const std::pair<const char*, EncounterKind> kinds[] = {
        {"", EncounterKind::None},   {"none", EncounterKind::None}, {"zarpo", EncounterKind::Zarpo},
        {"bar", EncounterKind::Bar}, {"Bar", EncounterKind::None},  {"shop", EncounterKind::None},
    };
    for (const auto& [word, kind] : kinds)
        EXPECT_EQ(ParseEncounterKind(word), kind) << '"' << word << '"';
}

} // namespace
} // namespace vek
