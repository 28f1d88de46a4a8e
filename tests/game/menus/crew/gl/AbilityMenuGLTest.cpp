#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/AbilityButton.h"
#include "game/menus/crew/AbilityMenu.h"
#include "game/menus/crew/AbilityMenuScrollArea.h"
#include "game/menus/crew/AbilityMenuTop.h"

#include "CrewGLFixture.h"

#include <cstring>

namespace vek {
namespace {

using test::PixelBox;
using test::PixelNear;

// The sample art: the placeholder's icon box at half its colour, the focused button's face, the focus
// frame, the top panel's card.
constexpr uint8_t kPlaceholderIcon[4] = {48, 48, 52, 255};
constexpr uint8_t kSelectedFace[4] = {224, 160, 48, 255};
constexpr uint8_t kIdleFace[4] = {143, 165, 187, 255};
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
constexpr uint8_t kCard[4] = {48, 48, 48, 255};

class AbilityMenuGL : public test::CrewGLFixture
{
protected:
    // The reveal of the last upgrade, run until the list waits on it.
    std::shared_ptr<AbilityMenu> OpenPending()
    {
        auto menu = std::make_shared<AbilityMenu>(&m_menu, *m_session, "nova", 600);
        menu->ShowNewAbility("upgrades", 2);
        RunFrames(*menu, 70);
        return menu;
    }

    static const AbilityButton& Target(const AbilityMenu& menu)
    {
        return *std::dynamic_pointer_cast<AbilityButton>(menu.GetList()->GetChildren().at(menu.GetTarget()));
    }
};

TEST_F(AbilityMenuGL, TheRevealWaitsOnThePlaceholderInTheMiddleOfTheList)
{
    Nova().SetExperience("upgrades", 600);
    const auto menu = OpenPending();
    ASSERT_TRUE(menu->IsPending());
    const RgbaImage frame = DrawItem(*menu, "ability_menu_pending");

    // The list (480, 560, 960 x 380) holds the new ability's 120 units in its middle: 690 to 810.
    const AbilityButton& target = Target(*menu);
    EXPECT_NEAR(target.GetScreenRect().y, 690.0f, 1.0f);
    EXPECT_TRUE(PixelNear(frame, 242, 375, kWhite, 3)) << "the focus frame along the left edge";
    EXPECT_TRUE(PixelNear(frame, 715, 350, kSelectedFace, 3)) << "the focused button, right of its labels";
    EXPECT_TRUE(PixelNear(frame, 715, 335, kIdleFace, 3)) << "the button above it";
    // The placeholder's icon, 96 at two thirds, centred in "panel_icon" (20, 12, 96 x 96 on the button).
    EXPECT_TRUE(PixelNear(frame, 261, 362, kPlaceholderIcon, 4));
    EXPECT_TRUE(PixelNear(frame, 287, 388, kPlaceholderIcon, 4));
    // The top panel shows the placeholder too, its icon centred in (120, 90, 160 x 160).
    EXPECT_TRUE(PixelNear(frame, 87, 72, kPlaceholderIcon, 4));
    EXPECT_TRUE(PixelNear(frame, 40, 200, kCard, 3));

    // White texts on the top panel only inside its labels (and the pictures' own words); black captions
    // in the list only inside the buttons' labels.
    const AbilityMenuTop& top = menu->GetTop();
    std::vector<PixelBox> labels;
    for (const char* name :
         {"label_header", "label_ability_header", "label_ability_level", "label_ability_overview_single",
          "label_ability_description", "label_class", "label_exp", "label_exp_next"})
        labels.push_back(PixelBox::Of(top.FindChildByName(name)->GetScreenRect()));
    const std::vector<PixelBox> pictures = {
        PixelBox::Of(top.FindChildByName("panel_icon")->GetScreenRect()),
        PixelBox::Of(top.FindChildByName("panel_portrait")->GetScreenRect())};
    const std::vector<int> white =
        CountInside(frame, {0, 0, test::kHalfWidth - 1, 269}, labels, pictures, IsWhiteText);
    for (size_t i = 0; i < white.size(); ++i)
        EXPECT_GT(white[i], 8) << "text in the top panel's label " << i;

    const PixelBox list = PixelBox::Of(menu->GetList()->GetScreenRect(), -1);
    std::vector<PixelBox> captions;
    for (const auto& child : menu->GetList()->GetChildren()) {
        if (child->clipped)
            continue;
        for (const char* name : {"label_inner", "label_level"})
            captions.push_back(PixelBox::Of(child->FindChildByName(name)->GetScreenRect()));
    }
    const std::vector<int> black =
        CountInside(frame, list,
                    {PixelBox::Of(target.GetInnerLabel()->GetScreenRect()),
                     PixelBox::Of(target.FindChildByName("label_level")->GetScreenRect())},
                    captions, IsBlackText);
    EXPECT_GT(black[0], 8) << "the placeholder's name";
    EXPECT_GT(black[1], 8) << "its level";
}

TEST_F(AbilityMenuGL, TheFirstFrameOfTheUnlockFlashIsWhiteAllOver)
{
    const auto menu = OpenPending();
    menu->Unlock();
    const RgbaImage frame = DrawItem(*menu, "ability_menu_flash");
    int other = 0;
    for (int y = 0; y < test::kHalfHeight; ++y)
        for (int x = 0; x < test::kHalfWidth; ++x)
            other += std::memcmp(frame.At(x, y), kWhite, 4) != 0;
    EXPECT_EQ(other, 0);
}

} // namespace
} // namespace vek
