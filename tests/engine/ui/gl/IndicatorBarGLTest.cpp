/*
 * Draws an indicator bar into a real framebuffer and checks single pixels, once for mouse and
 * keyboard and once for a gamepad. The test writes a bundle of flat colours, binds both kinds of
 * input to the same actions and reports an input from the device under test, which decides between
 * button sprites and key caps. The bar is then filled, updated, drawn and captured, and the
 * positions of glyphs and labels to probe are read from the bar's own indicators.
 */
#include "../../graphics/gl/GLTestContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarButton.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

// Four virtual units per pixel. Gamepad buttons are green and red, key caps have yellow borders of 8 units,
// every character is a solid white block and the separators are magenta.
void WriteBundle(const test::TempFolder& bundle)
{
    const std::filesystem::path root = bundle.Path() / "Bundle";
    test::WriteImage(root / "art/green.png", test::SolidImage(40, 40, {0, 255, 0, 255}));
    test::WriteImage(root / "art/red.png", test::SolidImage(40, 40, {255, 0, 0, 255}));
    // The pivot at 20,20 is the middle of the 40 x 40 image, so the image covers its bounds
    // exactly and the glyph's centre shows the plain colour.
    bundle.Write("Bundle/UI/Buttons/buttons_xbox/spriteset.dat", R"(<SpriteSet Version="1">
  <Sprite Name="Gamepad.A"><Shape Name="bounds" Rect="-20,-20,40,40"/><Node Name="i" Image="art/green" Pivot="20,20"/></Sprite>
  <Sprite Name="Gamepad.B"><Shape Name="bounds" Rect="-20,-20,40,40"/><Node Name="i" Image="art/red" Pivot="20,20"/></Sprite>
</SpriteSet>)");
    for (int slice = 1; slice <= 9; ++slice)
        test::WriteImage(root / ("Frames/Key/key" + std::to_string(slice) + ".png"),
                         test::SolidImage(8, 8, {255, 255, 0, 255}));
    test::WriteImage(root / "Textures/IndicatorBar/indicatorbar_separator.png",
                     test::SolidImage(4, 64, {255, 0, 255, 255}));
    std::string font = "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"blocks_0.png\"\n";
    // Width and advance are both 20, so neighbouring characters touch and the middle of a text is
    // solid whatever its length. The space, code 32, has no glyph.
    for (int code = 33; code < 127; ++code)
        font += "char id=" + std::to_string(code) +
                " x=0 y=0 width=20 height=40 xoffset=0 yoffset=0 xadvance=20 page=0\n";
    bundle.Write("Bundle/Fonts/blocks.fnt", font);
    bundle.Write("Bundle/Fonts/fonts.txt", "indicator blocks.fnt\ningame_small blocks.fnt\n");
    test::WriteImage(root / "Fonts/blocks_0.png", test::SolidImage(64, 64, {255, 255, 255, 255}));
}

class IndicatorBarGL : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(IndicatorBarGL, DrawsCapsOrSpritesWithLabelsAndSeparators)
{
    const int32_t device = GetParam();
    test::TempFolder bundle;
    test::LogCapture log;
    WriteBundle(bundle);
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    FileHandler::ScanBundle();
    RecordMainThreadAndCpuCount();
    RegisterEngineAssetTypes();
    const int size = GLTestContext::kWindowSize;
    Screen::SetScreens({Screen(iVector2(size, size))});
    Screen::SetVirtualResolution(0, fpVector2(size * 4, size * 4), 1, 1.0f);

    AssetHandler assets;
    FontRegistry fonts;
    fonts.LoadFontList("Fonts", assets);
    InputHandler input;
    const auto controls = std::make_shared<InputContext>("controls", "");
    controls->AddBinding("menu_accept", "Gamepad.A");
    controls->AddBinding("menu_accept", "Key.Return");
    controls->AddBinding("menu_cancel", "Gamepad.B");
    controls->AddBinding("menu_cancel", "Key.Escape");
    input.AddContext(controls);
    UserInput from;
    from.device = device;
    // The bindings are the same for both runs; only this reported device differs, and it comes
    // before the bar is built.
    System::OnInput(from);
    MenuComponents components(&assets, &input, nullptr, &fonts, "", "");

    MenuItemDesc desc;
    MenuItemDesc::Parse("indicatorbar_bot__fill$no", desc);
    IndicatorBar bar(&components, nullptr, desc, nullptr);
    // The lower half of the 256 units, which is pixel rows 32 to 63.
    bar.SetRect(fpRect(0, 128, 256, 128));
    IndicatorBarEntry next("menu_accept", "", {});
    next.text = "go";
    IndicatorBarEntry back("menu_cancel", "", {});
    back.text = "no";
    // The first slot holds the entry from MakeCancel({}), which the loop below skips; accept and
    // cancel are buttons 1 and 2.
    bar.SetEntries3(IndicatorBarEntry::MakeCancel({}), next, back);
    UpdateInfo info;
    bar.Update(info);
    // By now the bar has asked for its images and glyph page, and they must be on the GPU before
    // the draw.
    assets.UploadPending();

    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    QuadBatch batch(256);
    batch.GetCamera() = Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f);
    DrawContext context;
    context.quadBatch = &batch;
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    bar.Draw(context);
    batch.End();
    const RgbaImage frame = CaptureFrame(iVector2(size, size));
    // Screens and the last input are global. They are reset before the assertions below, since a
    // failing ASSERT leaves the test at once and would pass this state on to the next one.
    Screen::SetScreens({});
    UserInput touch;
    System::OnInput(touch);

    // Truncates to the pixel that holds the unit: 70 gives column 17 and 163 gives column 40.
    const auto pixel = [](float virtualUnits) { return static_cast<int>(virtualUnits / 4.0f); };
    const uint8_t magenta[4] = {255, 0, 255, 255}, yellow[4] = {255, 255, 0, 255}, white[4] = {255, 255, 255, 255};
    const uint8_t green[4] = {0, 255, 0, 255}, red[4] = {255, 0, 0, 255}, label[4] = {189, 242, 255, 255};
    const bool gamepad = IsGamepadDevice(device);
    // Pointers to whole arrays keep the size of four in the type; button i uses entry i - 1.
    const uint8_t(*sprites[2])[4] = {&green, &red};
    ASSERT_EQ(bar.GetButtons().size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        const Indicator* indicator = bar.GetButtons()[i]->GetIndicator();
        ASSERT_NE(indicator, nullptr);
        const fpRect glyphs = indicator->GetGlyphBounds();
        const int cy = pixel(glyphs.y + glyphs.height / 2);
        if (gamepad) {
            EXPECT_TRUE(PixelNear(frame, pixel(glyphs.x + glyphs.width / 2), cy, *sprites[i - 1])) << i;
        } else {
            // Five units in, the pixel's centre lies 3 to 7 units from the cap's edge and so
            // within its 8-unit border.
            EXPECT_TRUE(PixelNear(frame, pixel(glyphs.x + 5), cy, yellow)) << "the cap's border " << i;
            EXPECT_TRUE(PixelNear(frame, pixel(glyphs.x + glyphs.width / 2), cy, white)) << "the cap's text " << i;
        }
        // The glyphs are white, so the label's pixels show its text colour itself; the last
        // argument allows a small deviation.
        const fpRect text = indicator->GetLabelRect();
        EXPECT_TRUE(PixelNear(frame, pixel(text.x + text.width / 2), pixel(text.y + text.height / 2), label, 3))
            << "the label " << i;
    }
    // The bar spans the screen: separators only between the buttons.
    for (const float x : {70.0f, 163.0f})
        EXPECT_TRUE(PixelNear(frame, pixel(x), 40, magenta)) << x;
    EXPECT_FALSE(PixelNear(frame, 0, 40, magenta));
    EXPECT_FALSE(PixelNear(frame, size - 1, 40, magenta));
}

INSTANTIATE_TEST_SUITE_P(Devices, IndicatorBarGL,
                         ::testing::Values(kInputDeviceMouseAndKeyboard, kInputDeviceGamepadXbox),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and each
                             // parameter needs a name of its own.
                             return std::string(IsGamepadDevice(info.param) ? "Gamepad" : "MouseAndKeyboard");
                         });

} // namespace
} // namespace vek
