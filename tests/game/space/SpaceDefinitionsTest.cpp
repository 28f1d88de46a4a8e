/*
 * Reads small XML tables through RowTable and checks how a row combines its own elements with
 * those of the row named in its Template. Single values and attributes are inherited one by one
 * when absent. Lists follow two rules: exit destinations replace the template's list as soon as
 * the element is present, while effects are added to it unless Inherit is false.
 */
#include "game/space/SpaceActorDefinition.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/TerritoryDefinition.h"

#include "../definitions/RowTable.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vek {
namespace {

ExitDestination Exit(const char* from, const char* to, const char* territory, bool reset)
{
    return {const_string_ref(from), const_string_ref(to), const_string_ref(territory), reset};
}

TEST(TerritoryDefinition, ExitDestinationsReplaceTheTemplatesOnlyWhenGiven)
{
    const test::RowTable<TerritoryDefinition> table("TerritoryDefinitions", "Territory", R"(
<Territory Abstract="true"><Name>base</Name><Map>outer</Map><LocalizedNameId>name_outer</LocalizedNameId>
  <StartNode>dock</StartNode><Backdrop>nebula</Backdrop><Music>calm</Music><StartCutscene>intro</StartCutscene>
  <ReputationAchievementCounter>cntr_outer</ReputationAchievementCounter>
  <ExitDestinations>
    <ExitDestination><FromNode>gate</FromNode><ToNode>arrival</ToNode><ToTerritory>rim</ToTerritory></ExitDestination>
    <ExitDestination><FromNode>edge</FromNode><ToNode>dock</ToNode><ToTerritory>outer</ToTerritory>
      <ResetProgress> true</ResetProgress></ExitDestination>
  </ExitDestinations></Territory>
<Territory><Name>same</Name><Template>base</Template><Map>other</Map></Territory>
<Territory><Name>closed</Name><Template>base</Template><ExitDestinations/></Territory>
<Territory><Name>moved</Name><Template>base</Template><ExitDestinations>
  <ExitDestination><FromNode>pier</FromNode><ResetProgress>yes</ResetProgress></ExitDestination>
  <Other/><ExitDestination/></ExitDestinations></Territory>
)");
    const TerritoryDefinition& same = table["same"];
    EXPECT_EQ(same.Map, "other");
    EXPECT_EQ(same.LocalizedNameId, "name_outer");
    EXPECT_EQ(same.StartNode, "dock");
    EXPECT_EQ(same.Backdrop, "nebula");
    EXPECT_EQ(same.Music, "calm");
    EXPECT_EQ(same.StartCutscene, "intro");
    EXPECT_EQ(same.ReputationAchievementCounter, "cntr_outer");
    // The blank before "true" in the second exit's ResetProgress does not stop it from reading as
    // true.
    EXPECT_EQ(same.ExitDestinations, (std::vector<ExitDestination>{Exit("gate", "arrival", "rim", false),
                                                                   Exit("edge", "dock", "outer", true)}));
    // An empty element still counts as given: the template's two exits give way to none.
    EXPECT_TRUE(table["closed"].ExitDestinations.empty());
    // Of the three children, Other is skipped and the bare ExitDestination still makes an entry,
    // with empty names and no reset, so two remain. "yes" reads as false.
    EXPECT_EQ(table["moved"].ExitDestinations,
              (std::vector<ExitDestination>{Exit("pier", "", "", false), Exit("", "", "", false)}))
        << "only a first character of 1, T or t is true";
}

TEST(SpaceActorDefinition, MovementAndRotationAttributesKeepTheTemplatesWhenAbsent)
{
    const test::RowTable<SpaceActorDefinition> table("SpaceActorDefinitions", "SpaceActor", R"(
<SpaceActor><Name>base</Name><SpaceCharacter>hull</SpaceCharacter>
  <Movement MaxSpeed="3.5" Acceleration="800" Deceleration="900"/><Rotation Speed="5" Max="25"/></SpaceActor>
<SpaceActor><Name>fast</Name><Template>base</Template><Movement MaxSpeed="6"/><Rotation Max="40"/></SpaceActor>
<SpaceActor><Name>bare</Name></SpaceActor>
)");
    // Attributes of one element are inherited separately: Movement gives 6 for MaxSpeed and keeps
    // 800 and 900, and Rotation gives 40 for Max and keeps 5.
    const SpaceActorDefinition& fast = table["fast"];
    EXPECT_EQ(fast.character, "hull");
    EXPECT_EQ(fast.maxSpeed, 6.0f);
    EXPECT_EQ(fast.acceleration, 800.0f);
    EXPECT_EQ(fast.deceleration, 900.0f);
    EXPECT_EQ(fast.rotationSpeed, 5.0f);
    // Max stays in the unit of the file, unlike an effect's Rotation, which is converted to
    // radians on reading.
    EXPECT_EQ(fast.rotationMax, 40.0f) << "degrees, as read";
    const SpaceActorDefinition& bare = table["bare"];
    EXPECT_TRUE(bare.character.empty());
    EXPECT_EQ(bare.maxSpeed + bare.acceleration + bare.deceleration + bare.rotationSpeed + bare.rotationMax,
              0.0f);
}

TEST(SpaceCharacterDefinition, EffectsAppendUnlessTheyInheritNothing)
{
    const test::RowTable<SpaceCharacterDefinition> table("SpaceCharacterDefinitions", "SpaceCharacter", R"(
<SpaceCharacter Abstract="true"><Name>base</Name>
  <RigidCharacter Offset="1,2" Scale="2 3" Depth="4">Characters/Space/node</RigidCharacter><Sprite>icon</Sprite>
  <Effects><Effect>glow</Effect><Effect Rotation="90">ring</Effect></Effects>
  <MissionInfoPosition>5 6</MissionInfoPosition><ReputationIconPosition>7;8</ReputationIconPosition>
  <ReputationGatePosition>9 10</ReputationGatePosition><PointerOffset>11 12</PointerOffset>
  <Hover Max="6" Speed="1.5"/></SpaceCharacter>
<SpaceCharacter><Name>alone</Name><Template>base</Template>
  <Effects Inherit="false"><Effect Rotation="-45">spark</Effect></Effects></SpaceCharacter>
<SpaceCharacter><Name>more</Name><Template>base</Template><Effects><Effect>spark</Effect></Effects>
  <RigidCharacter Depth="8">Characters/Space/other</RigidCharacter><Hover Speed="2"/></SpaceCharacter>
<SpaceCharacter><Name>same</Name><Template>base</Template><Effects/></SpaceCharacter>
<SpaceCharacter><Name>bare</Name></SpaceCharacter>
)");
    using Effect = SpaceCharacterDefinition::Effect;
    const float pi = std::numbers::pi_v<float>;
    // Inherit="false" drops glow and ring, leaving one effect; -45 degrees times pi / 180 gives
    // -pi / 4.
    EXPECT_EQ(table["alone"].effects, (std::vector<Effect>{{const_string_ref("spark"), -pi / 4.0f}}));
    const SpaceCharacterDefinition& more = table["more"];
    // Two effects from the template and one of its own make three, the template's first. The
    // assertion guards the indexing below.
    ASSERT_EQ(more.effects.size(), 3u);
    EXPECT_EQ(more.effects[0], (Effect{const_string_ref("glow"), 0.0f}));
    EXPECT_EQ(more.effects[1].name, "ring");
    EXPECT_FLOAT_EQ(more.effects[1].rotation, pi / 2.0f) << "degrees read, radians stored";
    EXPECT_EQ(more.effects[2].name, "spark");
    // An empty Effects element adds nothing and removes nothing, the opposite of an empty
    // ExitDestinations.
    EXPECT_EQ(table["same"].effects.size(), 2u);

    // The path and Depth are given again while Offset and Scale are not, so the element is merged
    // by attribute and not replaced as a whole.
    EXPECT_EQ(more.rigidCharacter, "Characters/Space/other");
    EXPECT_EQ(more.offset, fpVector2(1.0f, 2.0f));
    EXPECT_EQ(more.scale, fpVector2(2.0f, 3.0f));
    EXPECT_EQ(more.depth, 8.0f);
    EXPECT_EQ(more.sprite, "icon");
    // The template writes its vectors with a comma, a space or a semicolon between the numbers,
    // and each form has to read the same way.
    EXPECT_EQ(more.missionInfoPosition, fpVector2(5.0f, 6.0f));
    EXPECT_EQ(more.reputationIconPosition, fpVector2(7.0f, 8.0f));
    EXPECT_EQ(more.reputationGatePosition, fpVector2(9.0f, 10.0f));
    EXPECT_EQ(more.pointerOffset, fpVector2(11.0f, 12.0f));
    EXPECT_EQ(more.hoverMax, 6.0f);
    EXPECT_EQ(more.hoverSpeed, 2.0f);

    const SpaceCharacterDefinition& bare = table["bare"];
    EXPECT_TRUE(bare.rigidCharacter.empty() && bare.effects.empty());
    // Scale starts at one and not zero, so a row that gives none keeps its figure's size.
    EXPECT_EQ(bare.scale, fpVector2(1.0f, 1.0f));
    EXPECT_EQ(bare.offset, fpVector2());
}

} // namespace
} // namespace vek
