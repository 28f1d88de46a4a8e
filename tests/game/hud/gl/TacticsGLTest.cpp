/*
 * Renders the tactics HUD over a flat grey battle at a quarter of the layout's size and probes
 * single pixels or counts them inside widget rectangles. Tests set up the world or the screens
 * first, then call Run so that the HUD updates and its textures are uploaded, and only then draw
 * and read the frame back. Probe positions come mostly from the widgets' own screen rectangles,
 * converted from virtual units to pixels, so the checks follow the layout. After a change to the
 * screens or to a menu flag the HUD is built again with Rebuild.
 */
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/tactics/CrewIcon.h"
#include "game/hud/tactics/TurnUI.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/MenuFlagOverride.h"
#include "../../../support/ScreenFrame.h"
#include "../tactics/TacticsFixture.h"

namespace vek {
namespace {

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr uint32_t kClear = 0xFF606060u;
// The same grey as kClear (0x60 is 96), so a pixel of this colour is one the HUD left alone.
constexpr uint8_t kBattle[4] = {96, 96, 96, 255};
// The sample's faces: the portraits' backgrounds (a label's is half its colour), the crew faction's icon,
// the health fill, and the dead frame under the half-black overlay.
constexpr uint8_t kAva[4] = {0x38, 0x28, 0x30, 255};
constexpr uint8_t kBosun[4] = {0x28, 0x30, 0x38, 255};
constexpr uint8_t kCrewIcon[4] = {0x3a, 0x6e, 0xa5, 255};
constexpr uint8_t kHealth[4] = {0x40, 0xc0, 0x40, 255};
constexpr uint8_t kDeadUnderOverlay[4] = {0x30, 0x10, 0x10, 255};

// Virtual units to the pixel that holds them; the fraction is cut off, so (10, 7) gives (2, 1).
iVector2 Pixel(float x, float y)
{
    return iVector2(int(x / 4.0f), int(y / 4.0f));
}

// Counts the pixels of a rectangle in virtual units that are more than 12 off the colour. Both
// edges are truncated and the far one is excluded: x 10 with width 20 covers columns 2 to 6. An
// empty rectangle gives 0, and nothing here clips it to the frame.
int PixelsUnlike(const RgbaImage& frame, const fpRect& rect, const uint8_t (&colour)[4])
{
    int count = 0;
    for (int y = int(rect.y / 4); y < int((rect.y + rect.height) / 4); ++y)
        for (int x = int(rect.x / 4); x < int((rect.x + rect.width) / 4); ++x)
            count += test::PixelNear(frame, x, y, colour, 12) ? 0 : 1;
    return count;
}

class TacticsGL : public test::TacticsFixture
{
protected:
    void SetUp() override
    {
        TacticsFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        // Requested before the HUD is built; the upload itself waits for the first Run.
        for (const char* texture :
             {"Portraits/ava_icon", "Portraits/bosun_icon", "icon_faction_crew", "icon_faction_pirates"})
            m_assets.GetTexture(texture);
        Rebuild();
    }

    // Uploading after every update makes textures that the update asked for ready for the next
    // draw.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Tactics().Update(UpdateInfo{test::kHudFrame, 0.0, false});
            m_assets.UploadPending();
        }
    }

    RgbaImage Draw()
    {
        return test::DrawTargetFrame(kClear, [this](DrawContext& context) {
            // The HUD draws into a batch that is already open, so Begin and End must enclose it.
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
            Tactics().Draw(context);
            context.quadBatch->End();
        });
    }

    // Both lookups are dereferenced unchecked, so the name must be that of a child under
    // "crew_icon".
    static fpRect Part(const CrewIcon& icon, const char* name)
    {
        return icon.FindChildByName("crew_icon")->FindChildByName(name)->GetScreenRect();
    }
};

TEST_F(TacticsGL, TheCrewBarAndTheTurnBannerOverABattleOfThreeWithOneAbsent)
{
    AddCrew("ava");
    Actor* bosun = AddCrew("bosun");
    AddCrew("marlow", false);
    bosun->HitPoints = bosun->ActorDef->hitPoints / 2;
    Tactics().SetTurnText("crew");
    // Enough frames for the banner to reach its "idle" animation, which is asserted below.
    Run(30);
    const RgbaImage frame = Draw();

    const std::vector<CrewIcon*>& icons = Tactics().GetCrewUI()->GetIcons();
    ASSERT_EQ(icons.size(), 3u);
    // Only the two present members have a portrait to compare; the absent third is checked by its
    // dead frame.
    const uint8_t(*portraits[])[4] = {&kAva, &kBosun};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const fpRect frameRect = Part(*icons[i], "panel_frame");
        // Near the frame's corners, clear of the portrait's word.
        const iVector2 corner = Pixel(frameRect.x + 8.0f, frameRect.y + 8.0f);
        EXPECT_TRUE(test::PixelNear(frame, corner.x, corner.y, *portraits[i], 8)) << "the portrait";
        const iVector2 outside = Pixel(frameRect.x - 6.0f, frameRect.y - 20.0f);
        EXPECT_TRUE(test::PixelNear(frame, outside.x, outside.y, kBattle, 4)) << "nothing above the icon";
    }
    // Ava at full health, Bosun at half: the fill rises from the bar's bottom.
    const fpRect full = Part(*icons[0], "bar_health_bar");
    const fpRect half = Part(*icons[1], "bar_health_bar");
    const iVector2 fullTop = Pixel(full.x + full.width * 0.5f, full.y + 6.0f);
    const iVector2 halfTop = Pixel(half.x + half.width * 0.5f, half.y + 6.0f);
    const iVector2 halfLow = Pixel(half.x + half.width * 0.5f, half.y + half.height - 6.0f);
    // Just above the middle must be empty while the bottom is filled, which tells half a bar from
    // a fuller one.
    const iVector2 halfMiddleAbove = Pixel(half.x + half.width * 0.5f, half.y + half.height * 0.5f - 6.0f);
    EXPECT_TRUE(test::PixelNear(frame, fullTop.x, fullTop.y, kHealth, 8)) << "a full bar";
    EXPECT_FALSE(test::PixelNear(frame, halfTop.x, halfTop.y, kHealth, 8)) << "half: empty at the top";
    EXPECT_FALSE(test::PixelNear(frame, halfMiddleAbove.x, halfMiddleAbove.y, kHealth, 8));
    EXPECT_TRUE(test::PixelNear(frame, halfLow.x, halfLow.y, kHealth, 8)) << "half: full at the bottom";

    // The absent member: the dead frame under the overlay; its dimming to half shows on its health bar.
    EXPECT_EQ(icons[2]->GetBrightness(), 127);
    const fpRect dead = Part(*icons[2], "panel_frame_dead");
    const iVector2 deadInside = Pixel(dead.x + dead.width * 0.5f, dead.y + dead.height * 0.5f);
    EXPECT_TRUE(test::PixelNear(frame, deadInside.x, deadInside.y, kDeadUnderOverlay, 8));

    // The banner: the faction's name in white and its icon on the icon panel.
    TurnUI& banner = *Tactics().GetTurnUI();
    ASSERT_EQ(banner.GetAnimationName(), "idle");
    EXPECT_EQ(banner.GetLabel()->GetDisplayText(), "Crew");
    // Pixels unlike the band's own colour are taken as letters, so the check doesn't depend on
    // glyph shapes.
    EXPECT_GT(PixelsUnlike(frame, banner.GetLabel()->GetScreenRect(), {0x20, 0x40, 0x60, 255}), 10)
        << "the name's letters on the dark band";
    const fpRect iconPanel = banner.GetIconPanel()->GetScreenRect();
    const iVector2 iconCentre =
        Pixel(iconPanel.x + iconPanel.width * 0.5f, iconPanel.y + iconPanel.height * 0.5f);
    EXPECT_TRUE(test::PixelNear(frame, iconCentre.x, iconCentre.y, kCrewIcon, 8)) << "the faction's icon";
}

TEST_F(TacticsGL, InRoamingThePauseAndActivateButtonsShowWithTheirGlyphs)
{
    // Set before Rebuild so that the new HUD is built with the flag on, and held in a named
    // variable so that it lasts to the test's end.
    const test::MenuFlagOverride always(&MenuDefinition::AlwaysShowIndicatorBarInteraction, true);
    Rebuild();
    Actor* ava = AddCrew("ava");
    Select(*ava);
    world->LeaderActorId = ava->Id;
    session->SetGameState(GameState::Roaming);
    world->HintText = "Open the door";
    Run(2);
    // Written again so that the last update before the draw sees the hint, whatever the earlier
    // two did with it.
    world->HintText = "Open the door";
    Run(1);
    const RgbaImage frame = Draw();
    IndicatorBar& bar = *Tactics().GetBottomBar();
    ASSERT_FALSE(bar.hidden);
    const auto& buttons = bar.GetButtons();
    ASSERT_EQ(buttons.size(), 2u) << "pause and activate";
    for (const auto& button : buttons) {
        SCOPED_TRACE(button->GetName());
        EXPECT_GT(PixelsUnlike(frame, button->GetScreenRect(), kBattle), 20) << "a button with its glyph";
    }
}

TEST_F(TacticsGL, OnTheSecondScreenTheBattleIsDimmedByTheWorldsValue)
{
    Screen::SetScreens({Screen(iVector2(kWidth, kHeight)), Screen(iVector2(kWidth, kHeight))});
    ScreenResolution::Apply(0.0f);
    Rebuild();
    Run(1);
    struct Case
    {
        int32_t screen;
        float dimming;
        uint8_t grey;
    };
    // The grey is 96 * (1 - dimming) on screen 1: 0.5 gives 48, and 2.0 stops at black instead of
    // going below zero. Screen 0 keeps its 96 even with a dimming of 0.5.
    const Case cases[] = {{1, 0.0f, 96}, {1, 0.5f, 48}, {1, 2.0f, 0}, {0, 0.5f, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", dimming " << c.dimming);
        Tactics().screen = c.screen;
        world->SecondScreenDimming = c.dimming;
        // Draw() leaves the context's screen index alone, so the frame is drawn here with the
        // index matching the HUD's screen.
        const RgbaImage frame = test::DrawTargetFrame(kClear, [this, &c](DrawContext& context) {
            context.screenIndex = c.screen;
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
            Tactics().Draw(context);
            context.quadBatch->End();
        });
        const uint8_t grey[4] = {c.grey, c.grey, c.grey, 255};
        EXPECT_TRUE(test::PixelNear(frame, kWidth / 2, kHeight / 2, grey, 4)) << "the middle of the battle";
    }
}

} // namespace
} // namespace vek
