/*
 * Checks that the sample bundle's presentation and encounter files load and hold the rows other
 * code and tests name. Every test creates a SampleBundle first, because its constructor points the
 * file handler at the sample content that the loads then read. Most tests fill tables of their
 * own, which keeps them apart from the registered ones; the last loads the registered tables stage
 * by stage. Beyond the presence of rows, the tests follow values that are worked out from them:
 * blended light keys, resolved decals and tutorial texts for each device.
 */
#include "game/definitions/presentation/BackdropBodyDefinition.h"
#include "game/definitions/presentation/BackdropDefinition.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/definitions/presentation/TipDefinition.h"
#include "game/definitions/presentation/TutorialDefinition.h"
#include "game/definitions/presentation/TutorialPopupDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"

#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/runtime/input/InputDevice.h"

#include "SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Each sample file loads into a table of its kind's elements and holds the rows the samples promise.
template <class T>
void ExpectRows(const char* root, const char* row, const char* file, std::vector<const char*> names)
{
    // Must exist before Load, which reads through the file handler that this constructor sets up.
    test::SampleBundle bundle;
    const auto table = bundle.Load<T>(root, row, file);
    // Expectations that do not stop the test let one run report every missing name. Rows beyond
    // the listed ones are accepted.
    for (const char* name : names)
        EXPECT_NE(table->Find(name), nullptr) << file << " lacks " << name;
}

// The element names are spelled out for each kind because they follow no single pattern:
// "Tutorials" holds "Tutorial", while "CutsceneDefinitions" holds "CutsceneDefinition". A wrong
// pair would leave the rows unfound.
TEST(SampleContent, EveryFileLoadsWithItsRows)
{
    ExpectRows<CutsceneDefinition>("CutsceneDefinitions", "CutsceneDefinition", "Definitions/cutscenes.xml",
                                   {"Intro", "Finale", "Junker"});
    ExpectRows<EnvironmentDefinition>("EnvironmentDefinitions", "Environment", "Definitions/environments.xml",
                                      {"corridor", "engine_room"});
    ExpectRows<EffectDefinition>("EffectDefinitions", "Effect", "Definitions/effects.xml",
                                 {"muzzle_flash", "reactor_hum"});
    ExpectRows<BackdropBodyDefinition>("BackdropBodyDefinitions", "Body", "Definitions/backdrop_bodies.xml",
                                       {"planet", "freighter"});
    ExpectRows<BackdropDefinition>("BackdropDefinitions", "Backdrop", "Definitions/backdrops.xml",
                                   {"default"});
    ExpectRows<HullDecalDefinition>("HullDecalDefinitions", "HullDecal", "Definitions/hull_decals.xml",
                                    {"antenna", "vent"});
    ExpectRows<HullDefinition>("HullDefinitions", "Hull", "Definitions/hulls.xml",
                               {"hull_standard", "hull_patched"});
    ExpectRows<MenuDefinition>("MenuDefinitions", "MenuDefinition", "Definitions/menus.xml", {"default"});
    ExpectRows<PointerDefinition>("PointerDefinitions", "Pointer", "Definitions/pointers.xml", {"objective"});
    ExpectRows<TipDefinition>("TipDefinitions", "Tip", "Definitions/tips.xml", {"take_cover", "ricochet"});
    ExpectRows<TutorialDefinition>("Tutorials", "Tutorial", "Definitions/tutorials.xml", {"first_move"});
    ExpectRows<TutorialPopupDefinition>("TutorialPopups", "TutorialPopup", "Definitions/tutorial_popups.xml",
                                        {"aiming"});
    ExpectRows<WorldTextDefinition>("WorldTextDefinitions", "WorldText", "Definitions/worldtexts.xml",
                                    {"damage_actor", "heal_actor"});
}

TEST(SampleContent, EnvironmentsSampleWithinTheLightTexture)
{
    test::SampleBundle bundle;
    const auto table = bundle.Load<EnvironmentDefinition>("EnvironmentDefinitions", "Environment",
                                                          "Definitions/environments.xml");
    EXPECT_NO_THROW(EnvironmentDefinition::CheckRowCount(*table));
    // The expected red is the mean of 0.35 and 0.9, which is 0.625: position 200 has to fall
    // halfway between two keys and be blended linearly.
    const EnvironmentDefinition::LightKey middle = table->Find("engine_room")->SampleKeys(200.0f);
    EXPECT_NEAR(middle.ambient.r, (0.35f + 0.9f) / 2.0f, 1e-6f);
    EXPECT_NEAR(middle.lightMapFactor, 0.8f, 1e-6f);
}

TEST(SampleContent, HullsResolveTheSampleDecals)
{
    // The hull rows are read here as plain XML and resolved against a decal table owned by the
    // test, so the registered tables play no part.
    test::SampleBundle bundle;
    const auto decals =
        bundle.Load<HullDecalDefinition>("HullDecalDefinitions", "HullDecal", "Definitions/hull_decals.xml");
    pugi::xml_document hulls;
    ASSERT_TRUE(
        hulls.load_file((std::string(VEK_SOURCE_DIR) + "/content/Bundle/Definitions/hulls.xml").c_str()));
    std::vector<const HullDecalDefinition*> resolved;
    // With pugixml's default options the declaration and comments are not kept as nodes, so
    // first_child() is the root element, and child("Hull") is the first hull in it. A missing
    // element gives a null node, not an error, which leaves the comparison below to catch it.
    AppendHullDecals(hulls.first_child().child("Hull").child("Decals"), *decals, resolved);
    // Comparing pointers checks more than names: the resolved decals must be the table's own
    // records, in the order antenna, vent. The table therefore has to outlive the resolved list.
    EXPECT_EQ(resolved, (std::vector<const HullDecalDefinition*>{decals->Find("antenna").get(),
                                                                 decals->Find("vent").get()}));
}

TEST(SampleContent, TheFirstTutorialHasASetPerDevice)
{
    test::SampleBundle bundle;
    const auto table = bundle.Load<TutorialDefinition>("Tutorials", "Tutorial", "Definitions/tutorials.xml");
    const TutorialDefinition& tutorial = *table->Find("first_move");
    // The same step carries a different text for each device, "click" for the mouse and "tap" for
    // the gamepad. The sets are used without a check, so the sample row must keep a set with at
    // least one indicator for both.
    EXPECT_EQ(tutorial.FindIndicatorSet(kInputDeviceMouseAndKeyboard)->front().Text,
              "tutorial_click_to_move");
    EXPECT_EQ(tutorial.FindIndicatorSet(kInputDeviceGamepadXbox)->front().Text, "tutorial_tap_to_move");
    EXPECT_EQ(tutorial.FindIndicatorsWithFilter("at_target", kInputDeviceTouchscreen).size(), 1u);
}

// The registered tables of the three game stages, loaded in their order as the program loads them.
TEST(SampleContent, StagesLoadTheSampleRowsAndResolveHullDecals)
{
    test::SampleBundle bundle;
    // The order matters, since rows of one table can point into another, as the hulls do with the
    // decals. A failed stage stops the test, because the checks below would read incomplete
    // tables.
    for (const int stage : {1, 2, 3})
        ASSERT_NO_THROW(DefinitionTableBase::LoadTables(stage)) << "stage " << stage;
    EXPECT_NO_THROW(RequiredDefinition::CheckStage(2));
    ASSERT_NE(MenuDefinition::GetDefault(), nullptr);
    EXPECT_TRUE(MenuDefinition::GetDefault()->MouseEdgeScrolling);
    // These counts are exact, unlike the name checks above, so a row added to one of the sample
    // files has to be counted here too.
    EXPECT_EQ(EnvironmentDefinition::GetTable().GetCount(), 2u);
    EXPECT_EQ(CutsceneDefinition::GetTable().GetCount(), 3u);
    EXPECT_EQ(PersonaDefinition::GetTable().GetCount(), 4u);
    const auto hull = HullDefinition::GetTable().Find("hull_patched");
    ASSERT_NE(hull, nullptr);
    // The pointers must lead into the registered decal table, not to copies of its records.
    EXPECT_EQ(hull->decals,
              (std::vector<const HullDecalDefinition*>{HullDecalDefinition::GetTable().Find("antenna").get(),
                                                       HullDecalDefinition::GetTable().Find("vent").get()}));
}

} // namespace
} // namespace vek
