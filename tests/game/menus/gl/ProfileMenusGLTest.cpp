#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/profiles/DifficultyBar.h"
#include "game/menus/profiles/DifficultyMenu.h"
#include "game/menus/profiles/DifficultyMenuSub.h"
#include "game/menus/profiles/ProfileMenu.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/menus/profiles/ProfileSlotButton.h"
#include "game/session/saves/ProfileList.h"

#include "../../../support/Contrast.h"
#include "QuarterScreenFixture.h"

#include <array>
#include <cstdlib>

namespace vek {
namespace {

using test::MeasureTextContrast;
using test::Rgb;

// The sample's gauge colours, one per level.
constexpr std::array<Rgb, 6> kGaugeColours = {{{0x50, 0x78, 0xa0},
                                               {0x40, 0xa0, 0xa0},
                                               {0x60, 0xb0, 0x40},
                                               {0xd0, 0xc0, 0x40},
                                               {0xe0, 0x80, 0x30},
                                               {0xd0, 0x40, 0x40}}};
// The sample gauge's art, in its bar's units.
constexpr fpRect kGaugeArt(320.0f, 10.0f, 200.0f, 40.0f);

// Half the layout's size: captions large enough to count their pixels.
class ProfileMenusGL : public test::QuarterScreenFixture
{
protected:
    void SetUp() override
    {
        QuarterScreenFixture::SetUp();
        UseScreen(iVector2(960, 540));
        LoadFrontEndDefinitions();
    }
    static RgbaImage Draw(Menu& menu) { return DrawMenu(menu, 0xFF000000u); }
    // The caption of a label as the frame shows it, inside its rectangle.
    static test::TextContrast Caption(const RgbaImage& frame, const MenuItem& widget, const char* part)
    {
        const Label* label = widget.FindChild<Label>(part);
        EXPECT_NE(label, nullptr) << part;
        return label ? MeasureTextContrast(frame, PixelRect(label->GetScreenRect(), 1))
                     : test::TextContrast();
    }
    // The colour in the middle of a gauge's art.
    static Rgb GaugeColour(const RgbaImage& frame, const DifficultyBar& bar)
    {
        const fpRect& rect = bar.GetScreenRect();
        const iRect pixels = PixelRect(
            fpRect(rect.x + kGaugeArt.x, rect.y + kGaugeArt.y, kGaugeArt.width, kGaugeArt.height), 0);
        const uint8_t* p = frame.At(pixels.x + pixels.width / 2, pixels.y + pixels.height / 2);
        return {p[0], p[1], p[2]};
    }
    static bool Near(const Rgb& a, const Rgb& b)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 3)
                return false;
        return true;
    }
};

// An empty, a campaign and a broken slot each show their texts inside their labels, readable on the face.
TEST_F(ProfileMenusGL, EachSlotShowsItsTextsInTheirRectangles)
{
    ProfileList profiles;
    PersistentHeader campaign;
    campaign.NewCampaignPending = false;
    campaign.Difficulty = "Regular";
    campaign.CampaignPlayTime = 3725.0;
    profiles.SelectProfile(1);
    ProfileList::AssignHeader(profiles.GetCurrentSlot(), campaign);
    profiles.SelectProfile(2);
    ProfileList::MarkBroken(profiles.GetCurrentSlot());
    profiles.SelectProfile(0);
    ProfileMenu menu(&m_menu, profiles);
    Run(menu, 40);
    const RgbaImage frame = Draw(menu);

    const struct
    {
        const char* name;
        bool difficulty;
    } slots[] = {{"empty", false}, {"campaign", true}, {"broken", false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(slots[i].name);
        const ProfileSlotButton& slot = *menu.GetSlot(i);
        for (const char* part : {"label_header", "label_time"}) {
            const test::TextContrast caption = Caption(frame, slot, part);
            EXPECT_GT(caption.textPixels, 40) << part << ": " << caption;
            EXPECT_GE(caption.ratio, 4.5) << part << ": " << caption;
        }
        const test::TextContrast difficulty = Caption(frame, slot, "label_difficulty");
        if (slots[i].difficulty)
            EXPECT_GT(difficulty.textPixels, 40) << difficulty;
        else
            EXPECT_EQ(difficulty.textPixels, 0) << difficulty;
    }
}

// The panel's gauges show the frame of their level, one colour each, and follow the focus.
TEST_F(ProfileMenusGL, TheGaugesShowTheFocusedDifficultysLevels)
{
    DifficultyMenu menu(&m_menu, true, "Regular");
    const struct
    {
        const char* name;
        std::array<int, 4> levels;
    } cases[] = {{"Regular", {1, 2, 2, 2}}, {"Veteran", {3, 3, 3, 2}}};
    for (size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(cases[c].name);
        menu.GetScrollArea()->SelectIndex(static_cast<int>(c));
        Run(menu, 40);
        const RgbaImage frame = Draw(menu);
        for (size_t gauge = 0; gauge < DifficultyMenuSub::kGaugeCount; ++gauge) {
            const auto* bar = menu.GetPanel().FindChild<DifficultyBar>(DifficultyMenuSub::kGaugeNames[gauge]);
            ASSERT_NE(bar, nullptr);
            const Rgb shown = GaugeColour(frame, *bar);
            EXPECT_TRUE(Near(shown, kGaugeColours[size_t(cases[c].levels[gauge])]))
                << gauge << ": " << int(shown[0]) << "," << int(shown[1]) << "," << int(shown[2]);
            EXPECT_GT(Caption(frame, *bar, DifficultyBar::kLabelName).textPixels, 40) << gauge;
        }
        const MenuItem& slot = *menu.GetScrollArea()->GetChildren().at(c);
        EXPECT_GE(Caption(frame, slot, "label_header").ratio, 4.5);
    }
}

// A slot's icon covers its panel's middle at its own size times the UI texture scale: a run of the icon's
// art across the row just inside its top, between runs of the slot's face.
TEST_F(ProfileMenusGL, ADifficultySlotsIconIsCentredOnItsPanelAtTheUiScale)
{
    DifficultyMenu menu(&m_menu, true, "Regular");
    Run(menu, 40);
    const RgbaImage frame = Draw(menu);
    const auto& slot = dynamic_cast<const ProfileSlotButton&>(*menu.GetScrollArea()->GetChildren().at(0));
    ASSERT_FALSE(slot.GetIcon().IsEmpty());
    const MenuItem* panel = slot.FindChildByName(ProfileSlotButton::kIconPanel).get();
    ASSERT_NE(panel, nullptr);
    const fpRect& rect = panel->GetScreenRect();
    const float centreX = rect.x + rect.width / 2.0f;
    const float size = slot.GetIcon().GetNaturalSize().x * MenuDefinition::GetDefault()->UITextureScale.x;
    ASSERT_LT(size, rect.height) << "the probe row lies inside the panel";
    const float top = rect.y + (rect.height - size) / 2.0f;

    // From the slot's left edge to its label, along the row two units inside the icon's top.
    const iRect row =
        PixelRect(fpRect(slot.GetScreenRect().x, top + 2.0f, centreX - slot.GetScreenRect().x, 1.0f), 0);
    const iRect right = PixelRect(fpRect(centreX, top + 2.0f, size, 1.0f), 0);
    const uint8_t* face = frame.At(row.x + 2, row.y);
    const auto isFace = [face](const uint8_t* p) {
        return std::abs(p[0] - face[0]) <= 3 && std::abs(p[1] - face[1]) <= 3 &&
               std::abs(p[2] - face[2]) <= 3;
    };
    int first = -1;
    int last = -1;
    for (int x = row.x; x < right.x + right.width; ++x)
        if (!isFace(frame.At(x, row.y))) {
            first = first < 0 ? x : first;
            last = x;
        }
    ASSERT_GE(first, 0) << "no icon drawn";
    const float scale = Screen::Get(0).scale;
    EXPECT_NEAR(last - first + 1, size * scale, 2.0) << "the icon's width";
    EXPECT_NEAR((first + last + 1) / 2.0, (centreX - Screen::Get(0).visibleRect.x) * scale, 1.5)
        << "centred on the panel";
}

} // namespace
} // namespace vek
