/*
 * Renders a small menu screen and a stack of command buttons through a real GL context and checks
 * single pixels of the captured frame. The test writes its own bundle of solid-coloured images and
 * a layout, builds the menus from it, changes the state of some widgets, then updates, draws and
 * captures in that order. Since each widget's art has its own colour, a probed pixel tells which
 * widget covered it, and black tells that none did. Text is checked separately, by looking for
 * grey pixels.
 */
#include "../../graphics/gl/GLTestContext.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/text/Font.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/DynamicMenu.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../../support/TestImages.h"
#include "../../../support/WidgetGLFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

// One pixel per virtual unit on the 64 x 64 window. Each widget's art has a colour of its own; text is grey.
constexpr const char* kLayout = R"(<SpriteSet FrameRate="10">
  <Sprite Name="btn" Frames="13"><Animation Name="idle" Range="0"/><Animation Name="active" Range="8"/>
    <Shape Name="bounds" Rect="0,0,10,10"/>
    <Node Name="img_idle" Image="art/red" ShowFrames="0-7"/><Node Name="img_active" Image="art/green" ShowFrames="8"/></Sprite>
  <Sprite Name="button_big"><Shape Name="bounds" Rect="0,0,10,10"/><Node Name="img" Image="art/cyan"/></Sprite>
  <Sprite Name="screen">
    <Node Name="label_title"><Shape Name="bounds" Rect="0,0,40,20"/></Node>
    <Node Name="button_idle" Use="btn" At="42,0"/>
    <Node Name="button_active" Use="btn" At="53,0"/>
    <Node Name="bar_fill"><Shape Name="bounds" Rect="0,24,8,16"/>
      <Node Name="bar"><Node Name="img" Image="art/blue"><Key Frame="0" Y="24"/></Node></Node></Node>
    <Node Name="frame_box__frame$Frames_T_t"><Shape Name="bounds" Rect="12,24,14,14"/></Node>
    <Node Name="primitive_rect"><Key Frame="0" Color="1,0,1,1"/><Shape Name="bounds" Rect="30,24,8,8"/></Node>
  </Sprite>
  <Sprite Name="commands"><Shape Name="dynamic_bounds" Rect="44,24,20,40"/></Sprite>
</SpriteSet>)";

void WriteBundle(const test::TempFolder& bundle)
{
    const std::filesystem::path art = bundle.Path() / "Bundle/art";
    // The image sizes equal the bounds in the layout, 10 x 10 for the buttons and 8 x 16 for the
    // bar, so the art needs no scaling.
    test::WriteImage(art / "red.png", test::SolidImage(10, 10, {255, 0, 0, 255}));
    test::WriteImage(art / "green.png", test::SolidImage(10, 10, {0, 255, 0, 255}));
    test::WriteImage(art / "cyan.png", test::SolidImage(10, 10, {0, 255, 255, 255}));
    test::WriteImage(art / "blue.png", test::SolidImage(8, 16, {0, 0, 255, 255}));
    // The layout's frame$Frames_T_t leads to Frames/T/t1.png up to t9.png, one image for each of
    // the nine slices. At 2 x 2 pixels the middle one has to stretch to fill a frame of 14 x 14.
    for (int slice = 1; slice <= 9; ++slice)
        test::WriteImage(bundle.Path() / ("Bundle/Frames/T/t" + std::to_string(slice) + ".png"),
                         test::SolidImage(2, 2, {255, 255, 0, 255}));
    bundle.Write("Bundle/Menus/widgets/spriteset.dat", kLayout);
}

TEST(WidgetsGL, EachWidgetDrawsItsArtWhereItsRectangleSays)
{
    test::WidgetBundle fixture;
    WriteBundle(fixture.bundle);
    const int size = GLTestContext::kWindowSize;
    fixture.Open(size);

    AssetHandler assets;
    // Declared after the handler it points to, so it is destroyed before it.
    MenuComponents components(&assets, nullptr, nullptr, nullptr, "", "");
    const auto screen = std::make_shared<Menu>(&components, "Menus/widgets", "screen");
    const auto commands = std::make_shared<DynamicMenu>(&components, "Menus/widgets", "commands");
    commands->spacing = 2;
    // Three buttons of 10 with gaps of 2 make a stack of 34. Centred in bounds that are 40 high
    // and start at y 24, it covers 27 to 37, 39 to 49 and 51 to 61.
    for (int i = 0; i < 3; ++i)
        commands->buttons.push_back(commands->AddButton("", [] {}));
    const std::shared_ptr<Font> font = assets.Get<Font>(const_string_ref("debug_small"));
    ASSERT_NE(font, nullptr);
    Label* title = screen->FindChild<Label>("label_title");
    ASSERT_NE(title, nullptr);
    title->SetFont(font.get());
    title->SetText("Hi");
    // The active animation is frame 8, where only the green node shows; the idle button stays on
    // frame 0, which is red.
    screen->FindChild<Button>("button_active")->Activate();
    screen->FindChild<Bar>("bar_fill")->SetValue(0.25f);
    // The textures have to be uploaded after the widgets have asked for them and before the first
    // draw.
    assets.UploadPending();
    UpdateInfo info;
    info.dt = 0.01f;
    screen->Update(info);
    commands->Update(info);

    test::ScreenPass pass(ColorBlack());
    QuadBatch& batch = pass.quads;
    DrawContext& context = pass.context;
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    screen->Draw(context);
    commands->Draw(context);
    // The batch ends before the frame is read back, so that quads still queued are in the picture.
    batch.End();
    const RgbaImage frame = CaptureFrame(iVector2(size, size));
    Screen::SetScreens({});

    const fpRect box = title->GetScreenRect();
    int inside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (test::IsGrey(frame.At(x, y))) {
                // An ASSERT stops at the first stray pixel; an EXPECT would report each pixel of a
                // misplaced text.
                ASSERT_TRUE(x >= box.x && x < box.Right() && y >= box.y && y < box.Bottom())
                    << "text at " << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 10) << "the label's text shows";

    // A value of 0.25 fills the lowest 4 of the bar's 16 pixels, y 36 to 40, so 38 is blue and 35
    // is black. The frame ends at x 26 and the primitive at x 38, which puts the probes at 27 and
    // 39 just outside them.
    const test::PixelProbe probes[] = {
        {47, 5, test::kRed, "the idle button"},
        {58, 5, test::kGreen, "the active button"},
        {4, 38, test::kBlue, "the bar's bottom quarter"},
        {4, 35, test::kBlack, "the bar above its fill"},
        {12, 24, test::kYellow, "the frame's corner"},
        {19, 31, test::kYellow, "the frame's stretched centre"},
        {27, 31, test::kBlack, "beside the frame"},
        {34, 28, test::kMagenta, "the primitive"},
        {39, 28, test::kBlack, "beside the primitive"},
        {54, 32, test::kCyan, "the first command"},
        {54, 38, test::kBlack, "the gap below it"},
        {54, 44, test::kCyan, "the second command"},
        {54, 56, test::kCyan, "the third command"},
        {54, 62, test::kBlack, "below the stack"},
    };
    for (const auto& probe : probes)
        EXPECT_TRUE(PixelNear(frame, probe.x, probe.y, probe.colour)) << probe.what;
}

} // namespace
} // namespace vek
