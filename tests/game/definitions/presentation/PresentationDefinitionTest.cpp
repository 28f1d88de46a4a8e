/*
 * Reads tutorial, pointer, tip, popup, world text and AI weight definitions from inline XML and
 * checks what a missing or empty part leaves behind. The rules differ by type: an absent attribute
 * leaves the held value, while an element without text may set an empty or zero value. Most tests
 * go through a RowTable, which also applies templates and overrides; AIWeight is parsed straight
 * from its nodes. For tutorials the lookup is tested too, first the choice of an indicator set for
 * an input device and then the filtering inside that set.
 */
#include "game/definitions/actors/AIWeight.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/definitions/presentation/TipDefinition.h"
#include "game/definitions/presentation/TutorialDefinition.h"
#include "game/definitions/presentation/TutorialPopupDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"

#include "engine/runtime/input/InputDevice.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Tutorials = test::RowTable<TutorialDefinition>;

// The rows cover a single set, several sets with one lacking an InputFlavor, sets without
// indicators, no set at all, and a set added to a template's.
const char kTutorialRows[] = R"(
<Tutorial><Name>xbox_only</Name>
  <Indicators InputFlavor="gamepad_xbox"><Indicator Action="fire" Text="tut_fire"/></Indicators></Tutorial>
<Tutorial><Name>touch_and_mouse</Name>
  <Indicators InputFlavor="touchscreen">
    <Indicator Action="move" Text="tut_tap" Offset="4 5" Life="2"/>
    <Indicator Action="fire" Text="tut_tap_target" Filter="at_target" TextOnTarget="true"/>
  </Indicators>
  <Indicators InputFlavor="mouse_and_keyboard"><Indicator Action="move" Text="tut_click"/></Indicators>
  <Indicators><Indicator Action="move" Text="tut_any"/></Indicators>
</Tutorial>
<Tutorial><Name>empty_first</Name><Indicators/><Indicators InputFlavor="gamepad_generic"/></Tutorial>
<Tutorial><Name>none</Name></Tutorial>
<Tutorial><Name>more</Name><Template>xbox_only</Template>
  <Indicators InputFlavor="touchscreen"><Indicator Action="move" Text="tut_more"/></Indicators></Tutorial>
)";

// The text id of the first indicator of the set chosen for the device, or "" for none.
std::string ChosenText(const TutorialDefinition& tutorial, int32_t device)
{
    // front() needs a set with at least one indicator, so this relies on FindIndicatorSet giving
    // null when a tutorial has only empty sets, as in the empty_first row.
    const std::vector<TutorialDefinition::Indicator>* set = tutorial.FindIndicatorSet(device);
    return set ? set->front().Text : "";
}

TEST(TutorialDefinition, TheIndicatorSetIsChosenPerInputDevice)
{
    const Tutorials table("Tutorials", "Tutorial", kTutorialRows);
    struct Case
    {
        const char* tutorial;
        int32_t device;
        const char* text;
    };
    // A set for the very device wins wherever it stands; otherwise the first set serves. For
    // touch_and_mouse on an Xbox gamepad that is the touchscreen set with tut_tap, not the set
    // without InputFlavor. The latter counts as a set for the unknown device, which is why only
    // that device gets tut_any. The "more" row holds its template's set as well as its own, so
    // both devices find an exact match.
    const Case cases[] = {
        {"xbox_only", kInputDeviceTouchscreen, "tut_fire"},
        {"xbox_only", kInputDeviceGamepadXbox, "tut_fire"},
        {"touch_and_mouse", kInputDeviceTouchscreen, "tut_tap"},
        {"touch_and_mouse", kInputDeviceMouseAndKeyboard, "tut_click"},
        {"touch_and_mouse", kInputDeviceGamepadXbox, "tut_tap"},
        {"touch_and_mouse", kInputDeviceUnknown, "tut_any"},
        {"empty_first", kInputDeviceTouchscreen, ""},
        {"empty_first", kInputDeviceGamepadGeneric, ""},
        {"none", kInputDeviceTouchscreen, ""},
        {"more", kInputDeviceGamepadXbox, "tut_fire"},
        {"more", kInputDeviceTouchscreen, "tut_more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenText(table[c.tutorial], c.device), c.text) << c.tutorial << " on device " << c.device;
}

TEST(TutorialDefinition, IndicatorsCarryTheirSetsDeviceAndAreFilteredExactly)
{
    const Tutorials table("Tutorials", "Tutorial", kTutorialRows);
    const TutorialDefinition& tutorial = table["touch_and_mouse"];
    // An empty filter selects the indicators that have no Filter; it does not mean "all". The
    // touchscreen set holds two indicators, and the one with at_target is left out.
    const std::vector<TutorialDefinition::Indicator> plain =
        tutorial.FindIndicatorsWithFilter("", kInputDeviceTouchscreen);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].Action, "move");
    // The Indicator element has no InputFlavor of its own; the value comes from the Indicators
    // element around it.
    EXPECT_EQ(plain[0].InputFlavor, kInputDeviceTouchscreen);
    EXPECT_FLOAT_EQ(plain[0].Offset.y, 5.0f);
    EXPECT_FLOAT_EQ(plain[0].Life, 2.0f);

    const auto atTarget = tutorial.FindIndicatorsWithFilter("at_target", kInputDeviceTouchscreen);
    ASSERT_EQ(atTarget.size(), 1u);
    EXPECT_TRUE(atTarget[0].TextOnTarget);
    // Filtering stays inside the chosen set. The mouse set has no such indicator, and the match in
    // the touchscreen set is not used instead.
    EXPECT_TRUE(tutorial.FindIndicatorsWithFilter("at_target", kInputDeviceMouseAndKeyboard).empty());
    // Filters are compared with regard to case.
    EXPECT_TRUE(tutorial.FindIndicatorsWithFilter("At_target", kInputDeviceTouchscreen).empty());
}

TEST(TutorialDefinition, AnIndicatorNeedsItsActionAndText)
{
    // Each indicator lacks just one of the two required attributes, so the message must name that
    // one.
    const std::pair<const char*, const char*> cases[] = {
        {"<Indicator Text='t'/>", "Missing attribute: /Tutorials/Tutorial/Indicators/Indicator/@Action"},
        {"<Indicator Action='a'/>", "Missing attribute: /Tutorials/Tutorial/Indicators/Indicator/@Text"},
    };
    for (const auto& [indicator, message] : cases) {
        const std::string rows =
            std::string("<Tutorial><Name>t</Name><Indicators>") + indicator + "</Indicators></Tutorial>";
        // The table is built inside the lambda because the rows are parsed on construction, and
        // ErrorOf has to be around that to catch the error. Only a part of the message is
        // compared, so text around the path may vary.
        EXPECT_THAT(test::ErrorOf([&] { Tutorials("Tutorials", "Tutorial", rows); }),
                    ::testing::HasSubstr(message));
    }
}

TEST(PointerDefinition, ScaleAttributesKeepTheirDefaultsOneByOne)
{
    // The goal row gives just one attribute of Scale, and the plain row gives nothing, which
    // exposes the built-in defaults.
    const test::RowTable<PointerDefinition> table("PointerDefinitions", "Pointer", R"(
<Pointer><Name>goal</Name><Arrow BounceAmount="12">Pointers/arrow</Arrow><Crosshair Offset="3 -4"/>
  <Scale Min="0.5"/><Bounce Speed="2"/><Priority>4</Priority></Pointer>
<Pointer><Name>plain</Name></Pointer>
)");
    const PointerDefinition& goal = table["goal"];
    EXPECT_EQ(goal.Arrow.str(), "Pointers/arrow");
    EXPECT_FLOAT_EQ(goal.BounceAmount, 12.0f);
    // An element may carry attributes without text: the crosshair stays empty while its Offset is
    // still read.
    EXPECT_EQ(goal.Crosshair.str(), "");
    EXPECT_FLOAT_EQ(goal.CrosshairOffset.y, -4.0f);
    EXPECT_FLOAT_EQ(goal.ScaleMin, 0.5f);
    // Min alone was given, so the other three scale values must still be the defaults and not
    // zero.
    EXPECT_FLOAT_EQ(goal.ScaleStart, 10.0f);
    EXPECT_FLOAT_EQ(goal.ScaleDownSpeed, 25.0f);
    EXPECT_FLOAT_EQ(goal.ScaleBounceSpeed, 0.4f);
    // The Speed attribute of Bounce ends up in BounceRate, whose default of 1 shows in the plain
    // row below.
    EXPECT_FLOAT_EQ(goal.BounceRate, 2.0f);
    EXPECT_EQ(goal.Priority, 4);
    EXPECT_FLOAT_EQ(table["plain"].ViewportInflation, -20.0f);
    EXPECT_FLOAT_EQ(table["plain"].BounceRate, 1.0f);
}

TEST(TipDefinition, ARowGivingOnlyTheMinimumLevelKeepsTheCharacter)
{
    // The second row has the same name and Override="true", so it is laid over the first one
    // instead of starting a new tip.
    const test::RowTable<TipDefinition> table("TipDefinitions", "Tip", R"(
<Tip><Name>cover_tip</Name><Available StartEncounter="tutorial_1"/><RequiresCharacter Name="ava" MinLevel="2"/>
  <Priority>5</Priority></Tip>
<Tip Override="true"><Name>cover_tip</Name><RequiresCharacter MinLevel="4"/><Disabled>1</Disabled></Tip>
)");
    const TipDefinition& tip = table["cover_tip"];
    EXPECT_EQ(tip.Name, "cover_tip");
    EXPECT_EQ(tip.StartEncounter, "tutorial_1");
    // RequiresCharacter appears again without a Name, which must not clear the character; only
    // MinLevel goes from 2 to 4.
    EXPECT_EQ(tip.RequiresCharacter, "ava");
    EXPECT_EQ(tip.MinLevel, 4);
    EXPECT_EQ(tip.Priority, 5);
    EXPECT_TRUE(tip.Disabled);
}

TEST(TutorialPopupDefinition, ReadsItsTwoTextIds)
{
    const test::RowTable<TutorialPopupDefinition> table("TutorialPopups", "TutorialPopup", R"(
<TutorialPopup><Name>aim</Name><HeaderId>popup_aim_title</HeaderId><DescriptionId>popup_aim</DescriptionId></TutorialPopup>
<TutorialPopup><Name>aim_again</Name><Template>aim</Template><HeaderId/></TutorialPopup>
)");
    EXPECT_EQ(table["aim"].HeaderId.str(), "popup_aim_title");
    // Here an empty element does replace the inherited text, unlike the Title of a modal. Leaving
    // the element out, as with DescriptionId, is what keeps it.
    EXPECT_EQ(table["aim_again"].HeaderId.str(), "");
    EXPECT_EQ(table["aim_again"].DescriptionId.str(), "popup_aim");
}

TEST(WorldTextDefinition, DefaultsAndAttributesOfItsElements)
{
    // The plain row shows the defaults; the damage row sets values both as text and as attributes
    // of the same elements.
    const test::RowTable<WorldTextDefinition> table("WorldTextDefinitions", "WorldText", R"(
<WorldText><Name>plain</Name></WorldText>
<WorldText><Name>damage</Name><Font>ingame_large</Font><Icon Center="true">Icons/hit</Icon>
  <Color>1 0.5 0 0.25</Color><Scale Start="2" Time="0.3">1.5</Scale><Fade Delay="0.2"/>
  <SpawnDelay IgnoreWhenOver="0.1">0.25</SpawnDelay><AttachToEntity>true</AttachToEntity></WorldText>
)");
    const WorldTextDefinition& plain = table["plain"];
    // These defaults matter to every row that leaves the elements out, so a changed default alters
    // all such texts at once.
    EXPECT_EQ(plain.Font.str(), "ingame_small");
    EXPECT_FLOAT_EQ(plain.Velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(plain.Velocity.y, -60.0f);
    EXPECT_EQ(plain.Color, Color4White());
    EXPECT_FLOAT_EQ(plain.Fade, 0.8f);
    EXPECT_FLOAT_EQ(plain.IgnoreWhenOver, 0.5f);

    const WorldTextDefinition& damage = table["damage"];
    EXPECT_EQ(damage.Font.str(), "ingame_large");
    EXPECT_TRUE(damage.IconCenter);
    EXPECT_EQ(damage.Color, Color4(1.0f, 0.5f, 0.0f, 0.25f));
    // The element's text is the scale itself, while Start and Time are separate values read from
    // its attributes.
    EXPECT_FLOAT_EQ(damage.Scale, 1.5f);
    EXPECT_FLOAT_EQ(damage.ScaleStart, 2.0f);
    EXPECT_FLOAT_EQ(damage.ScaleTime, 0.3f);
    // An element without text sets the parse of "".
    EXPECT_FLOAT_EQ(damage.Fade, 0.0f);
    // The attribute is read even though the text is missing. A row that wants just another delay
    // therefore has to repeat the fade time, or it drops from 0.8 to 0.
    EXPECT_FLOAT_EQ(damage.FadeDelay, 0.2f);
    EXPECT_FLOAT_EQ(damage.SpawnDelay, 0.25f);
    // This value sits on the SpawnDelay element, next to the delay in its text, and replaces the
    // default of 0.5.
    EXPECT_FLOAT_EQ(damage.IgnoreWhenOver, 0.1f);
    EXPECT_TRUE(damage.AttachToEntity);
}

TEST(AIWeight, AbsentAttributesKeepTheHeldValues)
{
    pugi::xml_document document;
    // pugixml accepts several top-level elements, so one document can hold both nodes.
    ASSERT_TRUE(document.load_string("<A Name='cover' Constant='2' Linear='0.5'/><B Linear='3'/>"));
    AIWeight weight;
    EXPECT_EQ(weight.Name, "");
    EXPECT_EQ(weight.Constant, 0.0f);
    // Both nodes are parsed into the same object, and the order counts: B replaces the Linear of
    // 0.5 with 3 and leaves Name and Constant as A set them. The other way round Linear would end
    // at 0.5.
    weight.Parse(document.child("A"));
    weight.Parse(document.child("B"));
    EXPECT_EQ(weight.Name, "cover");
    EXPECT_FLOAT_EQ(weight.Constant, 2.0f);
    EXPECT_FLOAT_EQ(weight.Linear, 3.0f);
}

} // namespace
} // namespace vek
