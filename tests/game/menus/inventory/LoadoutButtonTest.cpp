/*
 * Checks the button that shows one loadout slot: which picture or character a name leads to, which
 * sprite each kind is built from, and how the current, equipped, new, frozen and empty marks are
 * set and cleared. The buttons are made directly over the crew fixture's menu, with a character
 * factory for the tests that show items. The last test goes through the widget factory instead,
 * the way a layout creates the button.
 */
#include "game/menus/inventory/LoadoutButton.h"

#include "engine/ui/menus/MenuItemFactory.h"
#include "game/visual/RigidCharacterFactory.h"

#include "../crew/CrewFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek {
namespace {

class LoadoutButtonTest : public test::CrewFixture
{
protected:
    void SetUp() override
    {
        test::CrewFixture::SetUp();
        m_factory = std::make_unique<RigidCharacterFactory>(m_assets);
    }
    void TearDown() override
    {
        // The factory is built over the fixture's assets, so it goes before the fixture is torn
        // down. The buttons that point to it are locals of the tests and are gone by then.
        m_factory.reset();
        test::CrewFixture::TearDown();
    }

    std::unique_ptr<RigidCharacterFactory> m_factory;
};

TEST_F(LoadoutButtonTest, ANameShowsAPersonaIconAnItemCharacterOrATexture)
{
    struct Case
    {
        const char* name;
        const char* shown;
        bool character;
    };
    const Case cases[] = {
        {"nova", "Textures/Portraits/nova", false},
        {"burst_rifle", "Characters/Weapons/rifle", true},
        {"bowler", "hat_bowler", false}, // its character is not in the bundle: blank
        {"Icons/Symbols/icon_weapon", "Icons/Symbols/icon_weapon", false},
        {"", "", false},
    };
    // One button runs through all the cases, so each name must also replace what the case before
    // it left: the bowler has to drop the rifle's character.
    LoadoutButton button(&m_menu, nullptr, LoadoutButton::kPlain, fpVector2(), m_factory.get());
    for (const Case& c : cases) {
        button.SetItem(c.name, false, false, false);
        EXPECT_EQ(button.GetShownName(), c.shown) << c.name;
        EXPECT_EQ(button.GetCharacter() != nullptr, c.character) << c.name;
    }
    button.SetItem("burst_rifle", false, false, false);
    const RigidCharacter* rifle = button.GetCharacter();
    // Only the first flag differs from the call before, so the character must not be built again;
    // the pointer comparison proves that it is the same object.
    button.SetItem("burst_rifle", true, false, false);
    EXPECT_EQ(button.GetCharacter(), rifle) << "the same item keeps its character";
}

TEST_F(LoadoutButtonTest, EachKindHasItsSprite)
{
    EXPECT_STREQ(LoadoutButton::SpriteNameOf(LoadoutButton::kPlain), "loadout_button");
    EXPECT_STREQ(LoadoutButton::SpriteNameOf(LoadoutButton::kDefault), "loadout_button_default");
    EXPECT_STREQ(LoadoutButton::SpriteNameOf(LoadoutButton::kPortrait), "loadout_button_portrait");
    // A kind outside 0 to 2 falls back to the portrait sprite.
    EXPECT_STREQ(LoadoutButton::SpriteNameOf(7), "loadout_button_portrait");
    for (int32_t kind : {0, 1, 2}) {
        const LoadoutButton button(&m_menu, nullptr, kind, fpVector2(30.0f, 40.0f), nullptr);
        EXPECT_EQ(button.GetScreenRect().x, 30.0f) << kind;
        EXPECT_GT(button.GetScreenRect().width, 0.0f) << kind << ": built from its sprite";
    }
}

TEST_F(LoadoutButtonTest, AFrozenItemStaysFocusableAndTheMarksFollowTheFlags)
{
    LoadoutButton button(&m_menu, nullptr, LoadoutButton::kPlain, fpVector2(), m_factory.get());
    // The flags are current, equipped and new, in that order.
    button.SetItem("grenade_launcher", true, false, true);
    button.SetFrozenText("info_error_wrong_weapon_class");
    EXPECT_TRUE(button.frozen);
    EXPECT_TRUE(button.IsFocusable());
    EXPECT_TRUE(button.IsCurrent());
    EXPECT_FALSE(button.IsEquipped());
    EXPECT_TRUE(button.IsNew());
    // An empty text lifts the freeze, so the text alone decides whether the button is frozen.
    button.SetFrozenText("");
    EXPECT_FALSE(button.frozen);
    button.ClearNew();
    EXPECT_FALSE(button.IsNew());
    EXPECT_FALSE(button.IsEmptyPlace());
    button.SetEmptyPlace(true);
    EXPECT_TRUE(button.IsEmptyPlace());
}

TEST_F(LoadoutButtonTest, TheWidgetTypeMakesASlotButtonOfALayoutPart)
{
    const MenuItemFactory::Creator creator = MenuItemFactory::Find("loadoutbutton_weapon");
    ASSERT_NE(creator, nullptr);
    const std::shared_ptr<MenuItem> widget = creator(&m_menu, nullptr, MenuItemDesc(), nullptr);
    EXPECT_NE(dynamic_cast<LoadoutButton*>(widget.get()), nullptr);
}

} // namespace
} // namespace vek
