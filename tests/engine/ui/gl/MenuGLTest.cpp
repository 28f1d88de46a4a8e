/*
 * Loads a menu from a sprite set, advances it by half a second and checks pixels of the frame it
 * draws. Three flat-coloured panels each stand for one rule: alignment to the top left, animation
 * between two keys, and alignment to the bottom right. The files have to be written before the
 * index is scanned, and the menu's textures uploaded before the draw.
 */
#include "../../graphics/gl/GLTestContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

// Designed for 48 x 64, shown on a screen 64 wide: the visible area runs from x -8 to 56.
constexpr const char* kLayout = R"(<SpriteSet FrameRate="10"><Sprite Name="menu" Frames="20">
  <Node Name="panel_back__align$nw" Image="art/red" ImageScale="2,2"><Shape Name="bounds" Rect="0,0,16,16"/></Node>
  <Node Name="panel_moving__align$nw" Image="art/green" Frames="20"><Key Frame="0" X="16" Y="24"/><Key Frame="10" X="32" Y="24"/>
    <Shape Name="bounds" Rect="0,0,4,4"/></Node>
  <Node Name="panel_corner__align$se" Image="art/blue"><Key Frame="0" X="40" Y="56"/><Shape Name="bounds" Rect="0,0,8,8"/></Node>
</Sprite></SpriteSet>)";

TEST(MenuGL, AMenuDrawsItsPartsWhereLayoutKeysAndAlignmentPutThem)
{
    test::TempFolder bundle;
    test::LogCapture log;
    test::WriteImage(bundle.Path() / "Bundle/art/red.png", test::SolidImage(8, 8, {255, 0, 0, 255}));
    test::WriteImage(bundle.Path() / "Bundle/art/green.png", test::SolidImage(4, 4, {0, 255, 0, 255}));
    test::WriteImage(bundle.Path() / "Bundle/art/blue.png", test::SolidImage(8, 8, {0, 0, 255, 255}));
    bundle.Write("Bundle/Menus/gl/spriteset.dat", kLayout);
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    FileHandler::ScanBundle();
    RecordMainThreadAndCpuCount();
    RegisterEngineAssetTypes();
    Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
    // The heights match, so one unit is one pixel; the 16 units of extra width are split evenly,
    // and pixel x is unit x plus 8.
    Screen::SetVirtualResolution(0, fpVector2(48, 64), 1, 1.0f);

    AssetHandler assets;
    MenuComponents components(&assets, nullptr, nullptr, nullptr, "", "");
    const auto menu = std::make_shared<Menu>(&components, "Menus/gl", "menu");
    assets.UploadPending();
    UpdateInfo info;
    // Half a second at 10 frames a second is frame 5, midway between the keys at 0 and 10, so X is
    // 24.
    info.dt = 0.5f;
    menu->Update(info);

    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    QuadBatch batch(16);
    batch.GetCamera() = Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f);
    DrawContext context;
    context.quadBatch = &batch;
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    menu->Draw(context);
    batch.End();
    const RgbaImage frame = CaptureFrame(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize));
    Screen::SetScreens({});

    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    const uint8_t black[4] = {0, 0, 0, 255};
    // The 8 x 8 image at scale 2 covers 16 x 16 pixels from the corner: nw moves it from x 0 to
    // -8, which is pixel 0.
    EXPECT_TRUE(PixelNear(frame, 4, 4, red)) << "the back panel sits at the visible area's left edge";
    // nw also moves this panel 8 to the left, from 24 to 16, so it covers pixels 24 to 27; at its
    // first key it would cover 16 to 19.
    EXPECT_TRUE(PixelNear(frame, 26, 26, green)) << "halfway through its keys";
    EXPECT_TRUE(PixelNear(frame, 18, 26, black)) << "no longer at its first key";
    // se moves the panel 8 to the right, from 40 to 48, which is pixels 56 to 63; unmoved it would
    // cover 48 to 55.
    EXPECT_TRUE(PixelNear(frame, 60, 60, blue)) << "the se corner follows the wider screen's corner";
    EXPECT_TRUE(PixelNear(frame, 52, 60, black)) << "not where the design put it";
}

} // namespace
} // namespace vek
