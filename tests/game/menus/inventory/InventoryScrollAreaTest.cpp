/*
 * Checks the scroll target that ClampScroll picks for the focused button: it moves just far enough
 * to show the button with 20 units of room, and stays within 0 to 300.
 */
#include "game/menus/inventory/InventoryScrollArea.h"

#include "engine/ui/widgets/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

TEST(InventoryScrollArea, KeepsTheFocusedButtonInViewWithHalfAButtonOfRoom)
{
    // A 100 x 100 area over ten buttons 40 high: 300 units to scroll.
    auto area = std::make_shared<InventoryScrollArea>(nullptr, nullptr, MenuItemDesc::Empty(), nullptr);
    area->SetRect(fpRect(0.0f, 0.0f, 100.0f, 100.0f));
    std::vector<std::shared_ptr<Button>> buttons;
    for (int i = 0; i < 10; ++i) {
        auto button = std::make_shared<Button>(nullptr, area.get(), MenuItemDesc::Empty(), nullptr);
        button->SetRect(fpRect(0.0f, 40.0f * static_cast<float>(i), 100.0f, 40.0f));
        area->AddChild(button);
        buttons.push_back(button);
    }
    struct Step
    {
        const char* name;
        int focus;
        float targetBefore;
        float target;
    };
    // Button 3 spans 120 to 160, so its target is 160 + 20 - 100 = 80. At 90 the view covers 90 to
    // 190, which already holds it with its room. Button 0 would give -20 and is held at 0; button
    // 9 would give 320 and is held at 300.
    const Step steps[] = {
        {"the fourth button's bottom and 20 more", 3, 0.0f, 80.0f},
        {"already in view: no move", 3, 90.0f, 90.0f},
        {"the first: room above it is out of bounds", 0, 80.0f, 0.0f},
        {"the third from above: its top less 20", 2, 150.0f, 60.0f},
        {"the last: the content's end", 9, 0.0f, 300.0f},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(area->navigation->SetFocus(buttons[size_t(s.focus)])) << s.name;
        area->target = fpVector2(35.0f, s.targetBefore);
        area->position.x = 12.0f;
        area->ClampScroll();
        EXPECT_FLOAT_EQ(area->target.y, s.target) << s.name;
        EXPECT_EQ(area->target.x, 0.0f) << s.name << ": never sideways";
        EXPECT_EQ(area->position.x, 0.0f) << s.name << ": never sideways";
    }
}

} // namespace
} // namespace vek
