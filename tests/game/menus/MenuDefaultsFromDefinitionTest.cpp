/*
 * Checks CopyMenuDefaults in both directions: options that are set reach the toolkit's
 * MenuDefaults under the right names, and a default-constructed MenuDefinition leaves the readers'
 * values as they were. The two tests work on the same eight fields, so a new option needs a line
 * in both.
 */
#include "game/menus/MenuDefaultsFromDefinition.h"

#include "engine/ui/menus/MenuDefaults.h"
#include "game/definitions/presentation/MenuDefinition.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Every option the toolkit reads arrives, each with a value of its own so that no two are mixed up.
TEST(MenuDefaultsFromDefinition, CopiesEveryOptionTheToolkitReads)
{
    // The integers all differ and the two switches get opposite values, so crossing two fields of
    // one type fails at least one expectation below.
    MenuDefinition options;
    options.ButtonPadding = 3;
    options.SmallScreenMenuDynamicButtonMargin = 5;
    options.SmallScreenMenuDynamicButtonHitPadding = 7;
    options.IndicatorBarsForceBorders = true;
    options.ShowSmallIndicatorButtons = false;
    // 11.5 has an exact binary form and a fractional part, so a copy that went through an integer
    // would show up as 11.
    options.IndicatorBarDynamicButtonsPadding = 11.5f;
    options.IndicatorBarButtonSize = 13;
    options.IndicatorBarButtonSizeSmallScreen = 17;

    MenuDefaults defaults;
    CopyMenuDefaults(options, defaults);
    EXPECT_EQ(defaults.buttonPadding, 3);
    EXPECT_EQ(defaults.smallScreenDynamicButtonMargin, 5);
    EXPECT_EQ(defaults.smallScreenDynamicButtonHitPadding, 7);
    EXPECT_TRUE(defaults.indicatorBarsForceBorders);
    EXPECT_FALSE(defaults.showSmallIndicatorButtons);
    EXPECT_FLOAT_EQ(defaults.indicatorBarDynamicButtonsPadding, 11.5f);
    EXPECT_EQ(defaults.indicatorBarButtonSize, 13);
    EXPECT_EQ(defaults.indicatorBarButtonSizeSmallScreen, 17);
}

// The readers' defaults are the option list's: a row that sets nothing changes nothing.
TEST(MenuDefaultsFromDefinition, ARowOfDefaultsKeepsTheReadersDefaults)
{
    MenuDefaults defaults;
    CopyMenuDefaults(MenuDefinition(), defaults);
    // A second, untouched object supplies the expected values, so no number is repeated here.
    // Changing a default on only one side, in the definition or in the readers, fails this test.
    const MenuDefaults readers;
    EXPECT_EQ(defaults.buttonPadding, readers.buttonPadding);
    EXPECT_EQ(defaults.smallScreenDynamicButtonMargin, readers.smallScreenDynamicButtonMargin);
    EXPECT_EQ(defaults.smallScreenDynamicButtonHitPadding, readers.smallScreenDynamicButtonHitPadding);
    EXPECT_EQ(defaults.indicatorBarsForceBorders, readers.indicatorBarsForceBorders);
    EXPECT_EQ(defaults.showSmallIndicatorButtons, readers.showSmallIndicatorButtons);
    EXPECT_EQ(defaults.indicatorBarDynamicButtonsPadding, readers.indicatorBarDynamicButtonsPadding);
    EXPECT_EQ(defaults.indicatorBarButtonSize, readers.indicatorBarButtonSize);
    EXPECT_EQ(defaults.indicatorBarButtonSizeSmallScreen, readers.indicatorBarButtonSizeSmallScreen);
}

} // namespace
} // namespace vek
