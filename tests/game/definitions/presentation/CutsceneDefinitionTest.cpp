/*
 * Checks how cutscene rows combine with a template and how a track is found by name. The tests
 * share one set of rows, and each loads it into a table of its own. Texts such as the music are
 * replaced only by a value that is not empty, while entries are appended after the template's.
 * That order decides what FindTrack returns when a name occurs twice.
 */
#include "game/definitions/presentation/CutsceneDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Cutscenes = test::RowTable<CutsceneDefinition>;

// "quiet" and "loud" share the abstract "base". One gives an empty Music and the other a real one,
// and "loud" repeats the entry name "door" on purpose.
const char kRows[] = R"(
<CutsceneDefinition Abstract="true"><Name>base</Name>
  <SpriteSet>Cutscenes/intro</SpriteSet><Music>music_a</Music>
  <Entries>
    <Entry Name="door" Audio="door_open"><Texts StartOffset="1.5"><Text Name="line1" Duration="2"/><Text Name="line2"/></Texts></Entry>
    <Entry Name="bridge"/>
  </Entries>
</CutsceneDefinition>
<CutsceneDefinition><Name>quiet</Name><Template>base</Template><Music></Music></CutsceneDefinition>
<CutsceneDefinition><Name>loud</Name><Template>base</Template><Music>music_b</Music>
  <LocalizedNameId>cutscene_loud</LocalizedNameId>
  <Entries><Entry Name="door" Audio="second_door"/></Entries>
</CutsceneDefinition>
)";

TEST(CutsceneDefinition, RowsKeepTheTemplatesTextsUnlessTheyGiveText)
{
    const Cutscenes table("CutsceneDefinitions", "CutsceneDefinition", kRows);
    // The empty Music element counts as not given, so a row cannot silence its template this way.
    EXPECT_EQ(table["quiet"].GetMusic(), "music_a");
    EXPECT_EQ(table["loud"].GetMusic(), "music_b");
    EXPECT_EQ(table["loud"].GetSpriteSet(), "Cutscenes/intro");
    EXPECT_EQ(table["loud"].GetLocalizedNameId().str(), "cutscene_loud");
    EXPECT_TRUE(table["quiet"].GetSprite().empty());
}

TEST(CutsceneDefinition, EntriesFollowTheTemplatesWithTheirTexts)
{
    const Cutscenes table("CutsceneDefinitions", "CutsceneDefinition", kRows);
    const std::vector<CutsceneEntry>& entries = table["loud"].GetEntries();
    // Two entries come from "base" and one from "loud". The second "door" is added as an entry of
    // its own and not merged into the first.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].audio, "door_open");
    EXPECT_FLOAT_EQ(entries[0].startOffset, 1.5f);
    ASSERT_EQ(entries[0].texts.size(), 2u);
    EXPECT_EQ(entries[0].texts[0].name, "line1");
    EXPECT_FLOAT_EQ(entries[0].texts[0].duration, 2.0f);
    // A text without Duration holds 0.
    EXPECT_FLOAT_EQ(entries[0].texts[1].duration, 0.0f);
    // Without "Texts": no texts and no offset.
    EXPECT_TRUE(entries[1].texts.empty());
    EXPECT_FLOAT_EQ(entries[1].startOffset, 0.0f);
    EXPECT_EQ(entries[2].audio, "second_door");
}

TEST(CutsceneDefinition, FindTrackTakesTheFirstEntryOfExactlyThatName)
{
    const Cutscenes table("CutsceneDefinitions", "CutsceneDefinition", kRows);
    const CutsceneDefinition& loud = table["loud"];
    ASSERT_NE(loud.FindTrack("door"), nullptr);
    // Both "door" entries are in the list, and the template's stands first. The row's
    // "second_door" is therefore not reached by name.
    EXPECT_EQ(loud.FindTrack("door")->audio, "door_open");
    EXPECT_EQ(loud.FindTrack("bridge"), &loud.GetEntries()[1]);
    // Names are compared with their case, and neither a name without a match nor an empty one
    // falls back to some entry.
    EXPECT_EQ(loud.FindTrack("Door"), nullptr);
    EXPECT_EQ(loud.FindTrack(""), nullptr);
}

} // namespace
} // namespace vek
