/*
 * Checks that the factory's creator for "pageindicators_top" yields a page indicator row that
 * cannot take focus and holds no indicators.
 */
#include "game/menus/mission/PageIndicators.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include "../crew/CrewFixture.h"

#include <gtest/gtest.h>

namespace vek::test {
namespace {

using PageIndicatorsTest = CrewFixture;

TEST_F(PageIndicatorsTest, ThePartTypeMakesAnUnfocusableRowWithoutPagesYet)
{
    const MenuItemFactory::Creator creator = MenuItemFactory::Find("pageindicators_top");
    ASSERT_NE(creator, nullptr);
    const std::shared_ptr<MenuItem> made = creator(&m_menu, nullptr, MenuItemDesc(), nullptr);
    const auto* indicators = dynamic_cast<PageIndicators*>(made.get());
    ASSERT_NE(indicators, nullptr);
    EXPECT_FALSE(indicators->IsFocusable());
    // Both page and count start at -1, which keeps "not set yet" apart from page 0 or an empty
    // set.
    EXPECT_EQ(indicators->GetPage(), -1);
    EXPECT_EQ(indicators->GetPageCount(), -1);
    EXPECT_TRUE(indicators->GetIndicators().empty());
}

} // namespace
} // namespace vek::test
