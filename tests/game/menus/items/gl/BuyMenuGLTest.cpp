/*
 * Renders the buy menu and judges it by counting pixels of certain colours inside the boxes of
 * named parts. One menu is drawn twice with the compared weapons swapped, so the damage value must
 * change from the better colour to the worse one. The colour tests use wide margins between
 * channels instead of exact values, and each count is checked against a minimum or against zero.
 */
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/InfoPanelWeapon.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/menus/crew/StatusBar.h"
#include "game/menus/items/BuyMenu.h"
#include "game/world/World.h"

#include "../../crew/gl/CrewGLFixture.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace vek {
namespace {

using test::PixelBox;
using test::PixelNear;

// The sample art: a frozen button's face.
constexpr uint8_t kFrozenFace[4] = {168, 144, 112, 255};

// The text colours of a better and a worse value over the dark card, and the rare name's pink.
bool IsBetter(const uint8_t* p)
{
    // Green has to lead both other channels by a margin, which leaves out white, grey and pink
    // text.
    return p[1] > 80 && p[1] > p[0] + 30 && p[1] > p[2] + 50;
}
bool IsWorse(const uint8_t* p)
{
    // The limit of 110 on blue keeps the rare pink out, since IsRareName asks for more than 150
    // there.
    return p[0] > 120 && p[0] > p[1] + 80 && p[0] > p[2] + 60 && p[2] < 110;
}
bool IsRareName(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 70 && p[1] < 150 && p[2] > 150;
}
bool IsBright(const uint8_t* p)
{
    // Looks at red alone, so it accepts light text of several tints and suits only boxes where
    // nothing else is bright.
    return p[0] > 150;
}

// The box edges are inclusive and clipped to the frame, so a part lying fully outside counts 0
// instead of reading past the image.
int Count(const RgbaImage& frame, const PixelBox& box, const std::function<bool(const uint8_t*)>& is)
{
    int count = 0;
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, test::kHalfHeight - 1); ++y)
        for (int x = std::max(box.left, 0); x <= std::min(box.right, test::kHalfWidth - 1); ++x)
            count += is(frame.At(x, y)) ? 1 : 0;
    return count;
}

class BuyMenuGL : public test::CrewGLFixture
{
protected:
    void SetUp() override
    {
        CrewGLFixture::SetUp();
        m_world = std::make_unique<World>(m_session.get());
    }
    void TearDown() override
    {
        // The world was made from the session pointer, so it is released before the base fixture's
        // teardown.
        m_world.reset();
        CrewGLFixture::TearDown();
    }

    // The part has to exist under the given name, as the result of the search is used without a
    // check.
    static PixelBox Box(const MenuItem& item, const char* part)
    {
        return PixelBox::Of(item.FindChildByName(part)->GetScreenRect(), 0);
    }

    std::unique_ptr<World> m_world;
};

TEST_F(BuyMenuGL, AFrozenOfferOverAComparedWeapon)
{
    // The last text is the reason the offer cannot be taken. It is expected in the status bar,
    // with the yes button frozen.
    auto menu = std::make_shared<BuyMenu>(&m_menu, *m_world, const_string_ref("rail_rifle"),
                                          "popup_confirm_buy_generic_title", "Buy the rail rifle?",
                                          "It costs 1200 credits.", "You cannot afford this.");
    InfoScreen& screen = menu->GetInfoScreen();
    const InfoPanelWeapon& panel = screen.GetWeaponPanel();
    const StatusBar& status = *menu->FindChild<StatusBar>("statusbar_top");

    // Against the weaker pistol: the rifle's damage reads better.
    screen.BuildItemInfo("rail_rifle", "pistol", false);
    RunFrames(*menu, 40);
    const RgbaImage better = DrawItem(*menu, "buy_menu_better");
    EXPECT_GT(Count(better, Box(panel, "label_damage_value"), IsBetter), 10);
    // Checking that the opposite colour is absent matters as much as the count above: it catches a
    // value drawn in both colours or a stale one.
    EXPECT_EQ(Count(better, Box(panel, "label_damage_value"), IsWorse), 0);
    EXPECT_GT(Count(better, Box(panel, "label_name"), IsRareName), 20) << "the rare name in pink";
    EXPECT_TRUE(menu->FindChild<CompoundButton>("compoundbutton_yes")->frozen);
    const PixelBox yes = Box(*menu, "compoundbutton_yes");
    // The sample lies four pixels inside the left edge at half height, so it reads the button's
    // face and not its border position.
    EXPECT_TRUE(PixelNear(better, yes.left + 4, (yes.top + yes.bottom) / 2, kFrozenFace, 4))
        << "the yes button's frozen face";
    EXPECT_GT(Count(better, Box(status, "label_info"), IsBright), 20) << "the reason in the status bar";
    EXPECT_GT(Count(better, Box(*menu, "label_header"), IsBright), 20);

    // The pistol against the stronger rifle reads worse.
    screen.BuildItemInfo("pistol", "rail_rifle", false);
    RunFrames(*menu, 20);
    const RgbaImage worse = DrawItem(*menu, "buy_menu_worse");
    EXPECT_GT(Count(worse, Box(panel, "label_damage_value"), IsWorse), 10);
    EXPECT_EQ(Count(worse, Box(panel, "label_damage_value"), IsBetter), 0);
    // The panel is reused, so this also shows that the pink of the rifle's name does not stay
    // behind for the pistol.
    EXPECT_EQ(Count(worse, Box(panel, "label_name"), IsRareName), 0);
}

} // namespace
} // namespace vek
