/*
 * Loads persona rows from one XML text and checks the records that come out, so both the reading
 * of each field and the merging over a template are covered. The rows ava and bo build on the
 * abstract crew_base, while plain has no template and shows the defaults. Each test that needs
 * rows builds its own table from the same text, so no state passes between tests. Single values
 * are replaced by a row, whereas conversations and level categories add to the template's unless
 * the row turns inheriting off.
 */
#include "game/definitions/actors/PersonaDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Personas = test::RowTable<PersonaDefinition>;

// Matching is case-sensitive, and a word that fits no type gives 0, the same value as "none". A
// misspelt type is therefore not reported: "quest" yields 0 where "Quest" yields 7.
TEST(PersonaDefinition, ConversationTypesAreExactNames)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"none", 0},
        {"OncePerEncounter", 1},
        {"RecruitAskFirst", 2},
        {"RecruitAskRepeat", 3},
        {"RecruitSuccess", 4},
        {"Respawn", 5},
        {"Personal", 6},
        {"Quest", 7},
        {"", 0},
        {"quest", 0},
        {"Farewell", 0},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(ParseConversationType(name), type) << '"' << name << '"';
}

// Changing a row here affects several tests. "Farewell" is deliberately no known type, and ava
// repeats the template's gunner category to show which of the two is found.
const char kRows[] = R"(
<Persona Abstract="true"><Name>crew_base</Name><TalkSound Speed="0.8">talk_robot</TalkSound>
  <Recruit Cost="100" Reputation="2" Quest="join_us"/>
  <Conversations>
    <Conversation Type="RecruitSuccess">welcome_a</Conversation>
    <Conversation Type="RecruitSuccess" Level="3" ActiveQuest="q1">welcome_b</Conversation>
  </Conversations>
  <LevelCategories><Levels Type="gunner" RecruitLevel="1"><Level Perk="steady_aim"/><Level Perk="ricochet" AchievementCounter="gunner_2"/></Levels></LevelCategories>
</Persona>
<Persona><Name>ava</Name><Template>crew_base</Template><TalkSound Speed="1.5"/>
  <Conversations Inherit="false"><Conversation Type="OncePerEncounter">ava_hello</Conversation></Conversations>
  <LevelCategories><Levels Type="medic"/><Levels Type="gunner"/></LevelCategories>
</Persona>
<Persona><Name>bo</Name><Template>crew_base</Template>
  <Recruit Cost="250"/><FaceWhenTalking>false</FaceWhenTalking>
  <Conversations><Conversation Type="Farewell">bo_bye</Conversation></Conversations>
</Persona>
<Persona><Name>plain</Name></Persona>
)";

size_t ConversationCount(const PersonaDefinition& persona)
{
    size_t count = 0;
    // Conversations are grouped by type, so the size of the map would give the number of types and
    // not of conversations.
    for (const auto& [type, list] : persona.conversations)
        count += list.size();
    return count;
}

TEST(PersonaDefinition, TalkSoundRecruitingAndDefaults)
{
    const Personas table("PersonaDefinitions", "Persona", kRows);
    // "Speed" is read from an element without text, which empties the sound.
    EXPECT_EQ(table["ava"].talkSound.str(), "");
    // The speed comes from ava's own attribute even though the same element leaves the sound name
    // empty.
    EXPECT_FLOAT_EQ(table["ava"].talkSoundSpeed, 1.5f);
    EXPECT_EQ(table["bo"].talkSound.str(), "talk_robot");
    EXPECT_FLOAT_EQ(table["bo"].talkSoundSpeed, 0.8f);
    // The attributes of Recruit merge one by one: bo gives only Cost, so 250 replaces 100 while
    // Reputation and Quest stay as in crew_base.
    EXPECT_EQ(table["bo"].recruitCost, 250);
    EXPECT_EQ(table["bo"].recruitReputation, 2);
    EXPECT_EQ(table["bo"].recruitQuest.str(), "join_us");
    EXPECT_FALSE(table["bo"].faceWhenTalking);

    const PersonaDefinition& plain = table["plain"];
    EXPECT_EQ(plain.talkSound.str(), "");
    EXPECT_FLOAT_EQ(plain.talkSoundSpeed, 1.0f);
    EXPECT_TRUE(plain.faceWhenTalking);
    EXPECT_FALSE(plain.recruitable);
    EXPECT_TRUE(plain.conversations.empty());
}

TEST(PersonaDefinition, ConversationsHonourInheritAndGroupByType)
{
    const Personas table("PersonaDefinitions", "Persona", kRows);
    const PersonaDefinition& ava = table["ava"];
    // Inherit="false" drops both welcome lines of crew_base, which leaves ava's single greeting.
    ASSERT_EQ(ConversationCount(ava), 1u);
    EXPECT_EQ(ava.conversations.at(PersonaDefinition::kConversationOncePerEncounter)[0].name.str(),
              "ava_hello");

    const PersonaDefinition& bo = table["bo"];
    // Two inherited RecruitSuccess lines plus bo's own line make 3.
    EXPECT_EQ(ConversationCount(bo), 3u);
    const auto& success = bo.conversations.at(PersonaDefinition::kConversationRecruitSuccess);
    ASSERT_EQ(success.size(), 2u);
    // A conversation without a Level attribute holds -1, which keeps it apart from one that states
    // level 0.
    EXPECT_EQ(success[0].level, -1);
    EXPECT_EQ(success[1].level, 3);
    EXPECT_EQ(success[1].activeQuest.str(), "q1");
    // An unknown type is kept under 0.
    EXPECT_EQ(bo.conversations.at(PersonaDefinition::kConversationNone)[0].name.str(), "bo_bye");
}

TEST(PersonaDefinition, LevelCategoriesAppendAndTheFirstOfATypeIsFound)
{
    const Personas table("PersonaDefinitions", "Persona", kRows);
    const PersonaDefinition& ava = table["ava"];
    // One category from crew_base comes first, then ava's medic and gunner: 1 + 2 = 3. Categories
    // of the same type are not merged.
    ASSERT_EQ(ava.levelCategories.size(), 3u);
    EXPECT_EQ(ava.levelCategories[1].type.str(), "medic");
    const PersonaDefinition::LevelCategory* gunner = ava.FindLevelCategory("gunner");
    // Comparing addresses proves that the inherited gunner at index 0 is returned, not ava's own
    // empty one at index 2.
    ASSERT_EQ(gunner, &ava.levelCategories[0]);
    EXPECT_EQ(gunner->recruitLevel, 1);
    ASSERT_EQ(gunner->levels.size(), 2u);
    EXPECT_EQ(gunner->levels[1].perk.str(), "ricochet");
    EXPECT_EQ(gunner->levels[1].achievementCounter.str(), "gunner_2");
    EXPECT_EQ(ava.levelCategories[2].recruitLevel, 0);
    // A type the persona does not have gives a null pointer, so callers must check the result
    // before using it.
    EXPECT_EQ(ava.FindLevelCategory("pilot"), nullptr);
    EXPECT_EQ(table["plain"].FindLevelCategory("gunner"), nullptr);
}

} // namespace
} // namespace vek
