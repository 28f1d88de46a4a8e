/*
 * Feeds small XML snippets to the action table and checks the fields that come out: defaults, text
 * ids made from the row name, templates, overrides, row numbering and plain values. The row tests
 * go through Rows, which builds a fresh table, and then look rows up by name. The last test skips
 * the table and calls ParseGameStateMask directly. Logged messages count as results too, so one
 * test captures the log while its rows are read.
 */
#include "game/definitions/actors/ActionDefinition.h"

#include "../../../support/LogCapture.h"
#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Actions = test::RowTable<ActionDefinition>;

// Callers pass just the sibling Action elements, without a root; the table and element names are
// fixed here.
Actions Rows(const std::string& rows)
{
    return Actions("ActionDefinitions", "Action", rows);
}

TEST(ActionDefinition, BareRowHasTheDefaultsAndIdsOfItsName)
{
    const Actions rows = Rows("<Action><Name>Walk</Name></Action>");
    const ActionDefinition& walk = rows["Walk"];
    // The description id is the name id plus "_desc", while the verb and the select sound are
    // fixed texts that don't contain the row name.
    EXPECT_EQ(walk.localizedNameId, const_string_ref("action_Walk"));
    EXPECT_EQ(walk.localizedDescriptionId, const_string_ref("action_Walk_desc"));
    EXPECT_EQ(walk.localizedVerbId, const_string_ref("action_verb_use"));
    EXPECT_EQ(walk.selectSound, const_string_ref("action_select"));
    EXPECT_EQ(walk.inputTrigger, 1u);
    EXPECT_EQ(walk.gameStates, uint32_t(kGameStateTactics));
    EXPECT_FLOAT_EQ(walk.holdCamera, 0.5f);
    EXPECT_TRUE(walk.blocking);
    EXPECT_TRUE(walk.displayNameOnPerform);
    EXPECT_FALSE(walk.free);
    EXPECT_EQ(walk.cooldown, 0);
    EXPECT_EQ(walk.properties.Size(), 0u);
}

TEST(ActionDefinition, TextIdsAreResetOnEveryReadAndAnOverrideLosingOneIsLogged)
{
    // Must be created before the rows are read, because the messages checked below are logged
    // during that read.
    const test::LogCapture log(LogChannel::kDefinitions);
    const Actions rows = Rows(R"(
<Action Abstract="true"><Name>base</Name><LocalizedNameId>shared_name</LocalizedNameId>
  <Class>Shoot</Class><Cooldown>2</Cooldown></Action>
<Action><Name>Fire</Name><Template>base</Template></Action>
<Action><Name>Aim</Name><LocalizedNameId>aim_name</LocalizedNameId><LocalizedDescId>aim_desc</LocalizedDescId>
  </Action>
<Action Override="true"><Name>Aim</Name><Free>1</Free></Action>)");
    // Fire takes its class and cooldown from the template but not shared_name: the text id is
    // built again from its own name.
    const ActionDefinition& fire = rows["Fire"];
    EXPECT_EQ(fire.localizedNameId, const_string_ref("action_Fire"));
    EXPECT_EQ(fire.actionClass, const_string_ref("Shoot"));
    EXPECT_EQ(fire.cooldown, 2);

    // The override of Aim names neither text id, so aim_name and aim_desc give way to the ids
    // built from the name.
    const ActionDefinition& aim = rows["Aim"];
    EXPECT_EQ(aim.localizedNameId, const_string_ref("action_Aim"));
    EXPECT_EQ(aim.localizedDescriptionId, const_string_ref("action_Aim_desc"));
    EXPECT_TRUE(aim.free);
    EXPECT_TRUE(log.Has({"Aim", "LocalizedNameId", "aim_name"}));
    EXPECT_TRUE(log.Has({"Aim", "LocalizedDescId", "aim_desc"}));
    EXPECT_FALSE(log.Contains("Fire")) << "a row made from a template takes its own ids silently";
}

TEST(ActionDefinition, IndexNumbersRowsInReadOrderAndAnOverrideTakesANewOne)
{
    const Actions rows = Rows(R"(
<Action><Name>a</Name></Action><Action><Name>b</Name></Action><Action><Name>c</Name></Action>
<Action Override="true"><Name>a</Name></Action>)");
    // The starting number is not assumed. The first row "a" can no longer be looked up once it is
    // overridden, so its index is worked out from "b": a, b and c took first, first + 1 and first
    // + 2, and the override took first + 3.
    const int32_t first = rows["b"].index - 1;
    EXPECT_EQ(rows["c"].index, first + 2);
    EXPECT_EQ(rows["a"].index, first + 3);
    EXPECT_GE(first, 0);
}

TEST(ActionDefinition, ValuesAreRead)
{
    const Actions rows = Rows(R"(
<Action><Name>Guard</Name><Type>defend</Type><Icon>shield</Icon><AnimationInput Select="raise" Perform="hold"/>
  <PerformEffect Name="spark" Bone="hand"/><InputAction State="released">guard</InputAction>
  <UsesPerMission>2</UsesPerMission><HoldCamera DelayGrayedOut="1">1.5</HoldCamera><UseCover>1</UseCover>
  <GameState>roaming</GameState><Damage><Amount>3</Amount></Damage><Property Range="4"/></Action>
<Action><Name>Odd</Name><InputAction State="sideways"/></Action>)");
    const ActionDefinition& guard = rows["Guard"];
    EXPECT_EQ(guard.type, const_string_ref("defend"));
    EXPECT_EQ(guard.selectAnimationInput, const_string_ref("raise"));
    EXPECT_EQ(guard.performAnimationInput, const_string_ref("hold"));
    EXPECT_EQ(guard.performEffect, const_string_ref("spark"));
    EXPECT_EQ(guard.performEffectBone, const_string_ref("hand"));
    EXPECT_EQ(guard.inputAction, const_string_ref("guard"));
    EXPECT_EQ(guard.inputTrigger, 4u);
    EXPECT_EQ(guard.usesPerMission, 2);
    EXPECT_FLOAT_EQ(guard.holdCamera, 1.5f);
    EXPECT_TRUE(guard.delayGrayedOut);
    EXPECT_TRUE(guard.useCover);
    // The word replaces the default tactics bit instead of being added to it.
    EXPECT_EQ(guard.gameStates, uint32_t(kGameStateRoaming));
    EXPECT_EQ(guard.damage.amount, 3);
    EXPECT_EQ(guard.properties.GetInt("Range", 0), 4);
    // An unknown state word doesn't fail the row; the trigger is 1, as in a row without
    // InputAction.
    EXPECT_EQ(rows["Odd"].inputTrigger, 1u);
}

TEST(ActionDefinition, GameStateWords)
{
    // Words are split at a pipe or semicolon, trimmed of blanks and line breaks, and matched by
    // exact case. An unknown word adds no bit and doesn't spoil its neighbours: "roaming;other"
    // still gives roaming, while "ANY" gives none.
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"tactics", kGameStateTactics},
        {" tactics | roaming ", kGameStateTactics | kGameStateRoaming},
        {"roaming;other", kGameStateRoaming},
        {"\n any \r", kGameStateAny},
        {"ANY", kGameStateNone},
        {"none", kGameStateNone},
        {"  ", kGameStateNone},
        {"Tactics", kGameStateNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseGameStateMask(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace vek
