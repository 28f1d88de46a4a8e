/*
 * Renders the loot menu at half the layout size and checks the picture itself: how wide each icon
 * is drawn and whether the rare flash covers the screen. The fixture switches to the smaller
 * screen and rebuilds the HUD for it, then OpenRow opens a rare bag, a common bag and a single
 * item whose icons come from the bundle. Tests step with Frames, which also uploads textures, and
 * Draw renders the menu, saves a PNG and returns the pixels to measure.
 */
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/view/Screen.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../../engine/graphics/gl/GLTestContext.h"
#include "../../../../support/ScreenFrame.h"
#include "../LootMenuFixture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace vek {
namespace {

// Half the 1920 x 1080 layout: one pixel per two virtual units.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

// The sample icons' faces: the rare bag's purple (96, 40, 96), the common bag's olive (80, 80, 48), the
// single item's green (40, 80, 56).
bool IsRareIcon(const uint8_t* p)
{
    // The bytes are promoted to int, so the sums cannot wrap. For (96, 40, 96), 40 + 30 = 70 is
    // below 96 and red equals blue; the olive and green faces fail because their green is not the
    // lowest channel.
    return p[0] > 70 && p[2] > 70 && p[1] + 30 < p[0] && std::abs(p[0] - p[2]) < 20;
}
bool IsCommonIcon(const uint8_t* p)
{
    return p[0] > 60 && p[1] > 60 && p[2] + 20 < p[0] && std::abs(p[0] - p[1]) < 15;
}
bool IsItemIcon(const uint8_t* p)
{
    return p[1] > 60 && p[0] + 25 < p[1] && p[2] + 10 < p[1];
}

// The widest run of matching pixels on one row of the box around a layout point.
int WidestRun(const RgbaImage& frame, float centreX, float centreY,
              const std::function<bool(const uint8_t*)>& is)
{
    // Layout coordinates are halved into pixels. Only x is clipped to the frame, so the centre
    // must lie at least 60 pixels from the top and bottom edges.
    const int cx = static_cast<int>(centreX / 2), cy = static_cast<int>(centreY / 2);
    int widest = 0;
    for (int y = cy - 60; y <= cy + 60; ++y) {
        int run = 0;
        for (int x = std::max(cx - 120, 0); x <= std::min(cx + 120, kWidth - 1); ++x) {
            // A pixel that does not match resets the run, so scattered matches do not add up and
            // the result is the width of one solid stretch.
            run = is(frame.At(x, y)) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

class LootMenuGL : public test::LootMenuFixture
{
protected:
    void SetUp() override
    {
        LootMenuFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        // The HUD again for the new screen, and its components with it.
        hud.reset();
        Rebuild();
        hud = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
    }

    static LootRecord Icon(LootRecord record, const char* icon)
    {
        record.icon = icon;
        return record;
    }
    // The icons load at once from the bundle, the rest of the pictures not at all.
    void OpenRow()
    {
        // The loader captures this, so the menu that keeps it must not outlive the fixture;
        // TearDown releases the menu.
        Open({Icon(Bag({Item("rail_rifle", 2)}), "textures/loot/bag_rare"),
              Icon(Bag({Item("pistol", 0)}), "textures/loot/bag_common"),
              Icon(Item("gold_bar"), "textures/loot/bag_resource")},
             [this](const std::string& name, std::function<void(const Texture&)> loaded) {
                 // rfind with position 0 can match only at the start, which makes it a prefix
                 // test.
                 if (name.rfind("textures/loot/", 0) == 0)
                     loaded(m_assets.GetTexture(name));
             });
    }
    void Frames(int count, float dt = test::kHudFrame)
    {
        for (int i = 0; i < count; ++i) {
            Run(1, dt);
            // Uploads follow every update, so textures requested in that frame are ready before
            // the next Draw.
            m_assets.UploadPending();
        }
    }
    RgbaImage Draw(const std::string& name)
    {
        // The grey background has equal channels, and all three icon tests need a gap between
        // channels, so it is never counted as part of an icon.
        const RgbaImage frame = test::DrawTargetFrame(0xFF606060u, [this](DrawContext& context) {
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
            menu->Draw(context);
            context.quadBatch->End();
        });
        const std::filesystem::path folder =
            std::filesystem::path(VEK_BUNDLE_DIR).parent_path().parent_path() / "test-home/screens";
        std::filesystem::create_directories(folder);
        // A picture that cannot be written fails the test, though the checks use the frame in
        // memory and not the file.
        EXPECT_TRUE(WritePng((folder / (name + ".png")).string(), frame)) << name;
        return frame;
    }
    // Returns layout units, which WidestRun halves itself; indexing the frame with them directly
    // would miss.
    fpVector2 CentreOf(size_t index) const
    {
        const fpRect& r = Items().at(index)->GetScreenRect();
        return fpVector2(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    }
};

TEST_F(LootMenuGL, TheRowShowsEachEntrysIconAndTheFocusedOneAtFullSize)
{
    OpenRow();
    Focus(1);
    Frames(240);
    // An assertion that stops the test, because the widths below mean nothing until the focused
    // entry has finished growing.
    ASSERT_FLOAT_EQ(Items()[1]->GetScale(), 1.0f);
    const RgbaImage frame = Draw("loot_row");
    // The icons are 160 units wide: 80 pixels at full size, 40 at half.
    const int rare = WidestRun(frame, CentreOf(0).x, CentreOf(0).y, IsRareIcon);
    const int common = WidestRun(frame, CentreOf(1).x, CentreOf(1).y, IsCommonIcon);
    const int single = WidestRun(frame, CentreOf(2).x, CentreOf(2).y, IsItemIcon);
    EXPECT_NEAR(common, 80, 6) << "the focused bag at full size";
    EXPECT_NEAR(rare, 40, 6) << "the rare bag at half size";
    EXPECT_NEAR(single, 40, 6) << "the single item at half size";
    EXPECT_LT(CentreOf(0).x, CentreOf(1).x);
    EXPECT_LT(CentreOf(1).x, CentreOf(2).x);
}

TEST_F(LootMenuGL, TheRareFlashFillsTheScreenPinkOnItsFirstFrame)
{
    OpenRow();
    Frames(120);
    // No Focus call is needed: the first entry has the focus after opening, and it is the rare
    // bag.
    Press("menu_accept");
    ASSERT_FLOAT_EQ(menu->GetCountdown(), 1.0f);
    // One step just over the 1 s countdown ends the build-up and starts the flash without using up
    // any of it.
    Frames(1, 1.0001f);
    ASSERT_GT(menu->GetFlashOnTime(), 0.0f);
    const RgbaImage frame = Draw("loot_rare_flash");
    // The flash colour 0xFFFF64FF as RGBA bytes, with 0x64 = 100. At full alpha the grey
    // background must not show through.
    const uint8_t pink[4] = {255, 100, 255, 255};
    // Two opposite corners and a point near the top centre show that the flash fills the screen
    // and not just the row.
    for (const auto& [x, y] :
         {std::pair{4, 4}, std::pair{kWidth - 5, kHeight - 5}, std::pair{kWidth / 2, 100}})
        EXPECT_TRUE(test::PixelNear(frame, x, y, pink, 3)) << "pink at " << x << "," << y;
}

} // namespace
} // namespace vek
