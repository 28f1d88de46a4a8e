/*
 * Draws scrolling and debug widgets and checks chosen pixels of the frame. The first test nests
 * one scroll area in another, sets the inner one to a half-way scroll, and adds a slider and a
 * label that reveals its letters over time; the second draws a debug list over a white screen.
 * Both update their menu with zero time before drawing, and both check that no scissor rectangle
 * is left behind.
 */
#include "../../graphics/gl/GLTestContext.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/device/Scissor.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/debug/DebugListMenu.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/ComplexLabel.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/ScrollArea.h"
#include "engine/ui/widgets/Slider.h"

#include "../../../support/TestImages.h"
#include "../../../support/WidgetGLFixture.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

// An outer area (0, 0, 40, 40) holding an inner one (0, 8, 40, 40) that overhangs it, over twenty rows 4 high
// in red and green; a slider across (44, 5) to (64, 5); a typewriter line along the bottom.
std::string Layout()
{
    std::string text = R"(<SpriteSet FrameRate="10"><Sprite Name="screen">
    <Node Name="scrollarea_outer"><Shape Name="bounds" Rect="0,0,40,40"/>
      <Node Name="scrollarea_inner"><Shape Name="bounds" Rect="0,8,40,40"/>)";
    // Row i starts at 8 + 4i, so the twenty rows are 80 high in an inner area of 40 and can scroll
    // by 40. Even rows are red, odd rows green.
    for (int i = 0; i < 20; ++i)
        text += "<Node Name=\"button_r" + std::to_string(i) + "\" Image=\"art/" + (i % 2 ? "green" : "red") +
                "\"><Key Frame=\"0\" Y=\"" + std::to_string(8 + 4 * i) + "\"/><Shape Name=\"bounds\" Rect=\"0,0,40,4\"/></Node>";
    return text + R"(</Node></Node>
    <Node Name="slider_s"><Shape Name="bounds" Rect="44,0,20,10"/><Shape Name="range" Type="line" Points="44,5 64,5"/>
      <Node Name="knob" Image="art/blue"><Shape Name="bounds" Rect="0,0,4,4"/></Node></Node>
  </Sprite></SpriteSet>)";
}

TEST(ScrollingGL, NestedAreasClipToBothAndTheSliderAndTypewriterDrawWhereTheySay)
{
    test::WidgetBundle fixture;
    const test::TempFolder& bundle = fixture.bundle;
    test::WriteImage(bundle.Path() / "Bundle/art/red.png", test::SolidImage(40, 4, {255, 0, 0, 255}));
    test::WriteImage(bundle.Path() / "Bundle/art/green.png", test::SolidImage(40, 4, {0, 255, 0, 255}));
    test::WriteImage(bundle.Path() / "Bundle/art/blue.png", test::SolidImage(4, 4, {0, 0, 255, 255}));
    bundle.Write("Bundle/Menus/scrolling/spriteset.dat", Layout());
    const int size = GLTestContext::kWindowSize;
    fixture.Open(size);

    AssetHandler assets;
    MenuComponents components(&assets, nullptr, nullptr, nullptr, "", "");
    const auto screen = std::make_shared<Menu>(&components, "Menus/scrolling", "screen");
    const auto font = assets.Get<Font>(const_string_ref("debug_small"));
    ASSERT_NE(font, nullptr);
    auto* outer = screen->FindChild<ScrollArea>("scrollarea_outer");
    ASSERT_NE(outer, nullptr);
    auto* inner = outer->FindChild<ScrollArea>("scrollarea_inner");
    ASSERT_NE(inner, nullptr);
    // Flags and focus are cleared first, so that no focused row has a say in the scroll set by
    // hand below.
    inner->navigation->flags = 0;
    inner->navigation->ClearFocus();
    // Rows move up by 20: row 5 goes from 28 to 8, the inner area's top, and row 12 from 56 to 36,
    // the last one inside the outer area. ResetScroll must take the target over at once, since the
    // next update has no time to glide there.
    inner->target = fpVector2(0.0f, 20.0f);
    inner->ResetScroll();
    // 0.3 of the 20 units from 44 puts the knob at x 50.
    screen->FindChild<Slider>("slider_s")->SetValue(0.3f);
    auto typewriter = std::make_shared<ComplexLabel>(&components, screen.get(), MenuItemDesc::Empty(), nullptr, 1);
    // Starts lower than y 40, where the outer area ends, so the text's pixels cannot be mixed up
    // with the rows.
    typewriter->SetScreenRect(fpRect(0.0f, 44.0f, 64.0f, 20.0f));
    typewriter->SetFont(font.get());
    screen->AddChild(typewriter);
    typewriter->SetText("HHHHHH", "", "");
    assets.UploadPending();
    typewriter->Layout();
    screen->Update(test::Tick(0.0f));
    // Three and a half character times reveal three letters; the half keeps the count away from a
    // rounding edge. The update above adds no time.
    typewriter->Update(test::Tick(3.5f * ComplexLabel::kSecondsPerCharacter));
    ASSERT_EQ(typewriter->GetVisibleCharacters(), 3);

    test::ScreenPass pass(ColorBlack());
    QuadBatch& batch = pass.quads;
    DrawContext& context = pass.context;
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    screen->Draw(context);
    batch.End();
    EXPECT_FALSE(GetScissorPixels().has_value()) << "every clip was lifted";
    const RgbaImage frame = CaptureFrame(iVector2(size, size));
    Screen::SetScreens({});

    // Without the outer clip, (20, 40) would show row 13 in green, because the inner area reaches
    // down to 48.
    const test::PixelProbe probes[] = {
        {20, 7, test::kBlack, "above the inner area: rows scrolled out are cut"},
        {20, 8, test::kGreen, "the inner area's top row of pixels: row 5 at the half-way scroll"},
        {20, 39, test::kRed, "the outer area's last row of pixels: row 12"},
        {20, 40, test::kBlack, "the outer clip holds where the inner area overhangs"},
        {41, 20, test::kBlack, "right of both areas"},
        {50, 5, test::kBlue, "the knob at 0.3"},
        {46, 5, test::kBlack, "left of the knob"},
        {54, 5, test::kBlack, "right of the knob"},
    };
    for (const auto& probe : probes)
        EXPECT_TRUE(PixelNear(frame, probe.x, probe.y, probe.colour)) << probe.what;

    const FontLayout& layout = *typewriter->GetFontLayout();
    // Glyph 3 is the first hidden letter; its left edge parts the letters that may show from those
    // that may not.
    const int cut = static_cast<int>(layout.GetOrigin().x + layout.GetGlyphs()[3].rect.x);
    int shown = 0, beyond = 0;
    for (int y = 44; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (test::IsGrey(frame.At(x, y)))
                ++(x < cut ? shown : beyond);
    EXPECT_GT(shown, 10) << "the first three letters show";
    EXPECT_EQ(beyond, 0) << "the rest is not revealed yet";
}

TEST(ScrollingGL, ADebugListMenuDimsTheScreenAndFillsItsFocusedEntry)
{
    // Ten virtual units a pixel: the list runs from (64, 114) with rows 50 high.
    const int size = GLTestContext::kWindowSize;
    Screen::SetScreens({Screen(iVector2(size, size))});
    Screen::SetVirtualResolution(0, fpVector2(640, 640), 1, 1.0f);
    MenuComponents components(nullptr, nullptr, nullptr, nullptr, "", "");
    DebugListMenu menu(&components, "Pick", {"first", "second"}, false);
    menu.Update(test::Tick(0.0f));
    menu.Update(test::Tick(0.0f));
    ASSERT_TRUE(menu.entryButtons[0]->IsSelected()) << "the list keeps its first entry focused";

    // On white, the dimming shows as a drop from 255 to 127, about half.
    test::ScreenPass pass(ColorWhite());
    menu.Draw(pass.context);
    EXPECT_FALSE(GetScissorPixels().has_value());
    const RgbaImage frame = CaptureFrame(iVector2(size, size));
    Screen::SetScreens({});

    const uint8_t dimmed[4] = {127, 127, 127, 255};
    EXPECT_TRUE(PixelNear(frame, 3, 60, dimmed)) << "outside the list the screen is dimmed";
    EXPECT_TRUE(PixelNear(frame, 30, 22, dimmed)) << "the second entry is only outlined, and clear";
    // Pixel row 14 is unit 140, within the first entry's 114 to 164. The colour is checked by
    // limits on red, green and blue, not by an exact value.
    const uint8_t* focused = frame.At(30, 14);
    EXPECT_GT(focused[0], 140) << "the first entry is filled in orange";
    EXPECT_LT(focused[2], 60);
    EXPECT_GT(focused[0], focused[1]);
}

} // namespace
} // namespace vek
